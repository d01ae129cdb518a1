#!/usr/bin/env python3
"""Makes the journal benchmark's product and update in a folder:
  product/  vemora1.ini, ve1menu.ini and DATA/F001.BIN ... (PRODUCT_MB in 5 MB files, random)
  update/   PAY01.lzh ... (two members each, replacing the first PAYLOAD_MB of DATA/), packed by
            jlha from the bytes of the system's programs and libraries, which compress as a real
            product's files do.
usage: make_update.py FOLDER PRODUCT_MB PAYLOAD_MB
"""
import os
import subprocess
import sys

FILE_MB = 5
MEMBERS_PER_ARCHIVE = 2


def system_bytes(count):
    """count bytes read from the files of /usr/lib and /usr/bin, in a fixed order."""
    chunks, total = [], 0
    for top in ("/usr/lib/x86_64-linux-gnu", "/usr/bin", "/usr/lib"):
        for folder, _, names in sorted(os.walk(top)):
            for name in sorted(names):
                path = os.path.join(folder, name)
                if os.path.islink(path) or not os.path.isfile(path):
                    continue
                try:
                    with open(path, "rb") as f:
                        data = f.read(count - total)
                except OSError:
                    continue
                chunks.append(data)
                total += len(data)
                if total >= count:
                    return b"".join(chunks)
    raise SystemExit("not enough bytes in the system's files")


def main():
    folder, product_mb, payload_mb = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    product = os.path.join(folder, "product")
    data = os.path.join(product, "DATA")
    os.makedirs(data)
    with open(os.path.join(product, "vemora1.ini"), "wb") as f:
        f.write(b"[SYSTEM]\r\nTITLE=BENCH\r\n")
    with open(os.path.join(product, "ve1menu.ini"), "wb") as f:
        f.write(b"[MENU]\r\n")
    files = -(-product_mb // FILE_MB)
    for i in range(1, files + 1):
        with open(os.path.join(data, "F%03d.BIN" % i), "wb") as f:
            f.write(os.urandom(FILE_MB << 20))

    replaced = -(-payload_mb // FILE_MB)
    payload = system_bytes(replaced * (FILE_MB << 20))
    update = os.path.join(folder, "update")
    staging = os.path.join(folder, "staging")
    os.makedirs(update)
    for a in range(0, replaced, MEMBERS_PER_ARCHIVE):
        os.makedirs(staging)
        members = []
        for i in range(a, min(a + MEMBERS_PER_ARCHIVE, replaced)):
            name = "F%03d.BIN" % (i + 1)
            with open(os.path.join(staging, name), "wb") as f:
                f.write(payload[i * (FILE_MB << 20):(i + 1) * (FILE_MB << 20)])
            members.append(name)
        archive = os.path.join(update, "PAY%02d.lzh" % (a // MEMBERS_PER_ARCHIVE + 1))
        subprocess.run(["jlha", "a", archive] + members, cwd=staging, check=True,
                       stdout=subprocess.DEVNULL)
        for name in members:
            os.remove(os.path.join(staging, name))
        os.rmdir(staging)
    print("product %d MB in %d files, payload %d MB in %d archives (%d MB packed)" % (
        files * FILE_MB, files, replaced * FILE_MB, len(os.listdir(update)),
        sum(os.path.getsize(os.path.join(update, n)) for n in os.listdir(update)) >> 20))


main()
