#!/usr/bin/env python3
"""Compression by our LZH encoder against jlha: archive size and speed, in the same run.

Two inputs, each archived at header level 2 by our encoder (lzh_encode_bench) in its default
smallest mode and with --fast, and by `jlha coN`, for lh5 and lh7 (lh6 too with --all), on
tmpfs, median of the runs:
  - "64 MiB": the extraction benchmark's input (files of /usr/share/doc and /usr/bin, half each);
  - "mixed": many small files (at most 64 KiB each): a quarter text, half programs and
    libraries, a quarter already-compressed data (.gz, .png).
Every archive of ours is tested whole with mendor-lzh. For each method it also prints how much
of jlha's archive is members jlha stores (already-compressed files no LZH coding makes smaller),
our smallest mode's ratio on the members jlha compresses, and the ratio those would need for the
whole archive to reach 0.96. For each input it prints, for reference, gzip -9's and zopfli's
sizes (every file compressed on its own, as archive members are) and zopfli ÷ gzip -9, over
every file and over the files jlha compresses (with the last method). Speed is input MB (10^6 bytes) per second, wall-clock and
CPU; peak memory is the largest resident size of the runs. Our peak memory is also printed for
one 1 MiB file, to show that it does not grow with the input.

    lzh/bench/encode_bench.py [--size-mib 64] [--mixed-mib 16] [--runs 3] [--all]
                              [--zopfli-iterations 15] [--no-zopfli] [--work /dev/shm/lzh-encode]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from extract_bench import ROOT, gather_input  # noqa: E402

SMALL_FILE = 64 << 10


def build():
    build_dir = os.path.join(ROOT, "build-bench-lzh")
    subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                    "-DMENDOR_SUBSYSTEMS=framework;lzh"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j2", "--target", "lzh_encode_bench",
                    "mendor-lzh"], check=True, stdout=subprocess.DEVNULL)
    return (os.path.join(build_dir, "lzh", "encoder", "lzh_encode_bench"),
            os.path.join(build_dir, "lzh", "mendor-lzh"))


def gather_mixed(folder, size):
    """Small files of each kind up to its share of the size, in a fixed order."""
    os.makedirs(folder)
    kinds = (  # kind, folders, which names, share of the size reached after it (in quarters)
        ("text", ("/usr/share/doc", "/usr/share/perl5", "/usr/share/X11"),
         lambda n: not n.endswith((".gz", ".bz2", ".xz", ".png", ".jpg", ".svgz")), 1),
        ("program", ("/usr/bin", "/usr/lib/x86_64-linux-gnu"),
         lambda n: not n.endswith((".gz", ".png")), 3),
        ("compressed", ("/usr/share/doc", "/usr/share/icons", "/usr/share/man"),
         lambda n: n.endswith((".gz", ".png")), 4),
    )
    total = index = 0
    for _, roots, wanted, quarters in kinds:
        share = size * quarters // 4
        for root in roots:
            for dirpath, dirnames, filenames in os.walk(root):
                dirnames.sort()
                for name in sorted(filenames):
                    path = os.path.join(dirpath, name)
                    if os.path.islink(path) or not os.path.isfile(path) or not wanted(name):
                        continue
                    length = os.path.getsize(path)
                    if length == 0 or length > SMALL_FILE or total + length > share:
                        continue
                    index += 1
                    shutil.copyfile(path, os.path.join(folder, "%05d_%s" % (index, name[:40])))
                    total += length
    return total, index


def run(command, cwd, stdout=subprocess.DEVNULL):
    """Wall seconds, CPU seconds (user + system) and peak resident KiB of one process."""
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=cwd, stdout=stdout, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit("failed: %s" % " ".join(command[:3]))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def median_run(command, cwd, archive, runs):
    walls, cpus, peaks = [], [], []
    for _ in range(runs):
        if os.path.exists(archive):
            os.remove(archive)
        wall, cpu, peak = run(command, cwd)
        walls.append(wall)
        cpus.append(cpu)
        peaks.append(peak)
    return statistics.median(walls), statistics.median(cpus), max(peaks), os.path.getsize(archive)


def compressed_size(command, folder, names):
    """Bytes a gzip-format compressor writes for every file on its own, concatenated."""
    out_path = os.path.join(os.path.dirname(folder), "reference.gz")
    with open(out_path, "wb") as out:
        for start in range(0, len(names), 200):
            run(command + names[start:start + 200], folder, stdout=out)
    size = os.path.getsize(out_path)
    os.remove(out_path)
    return size


def members(archive):
    """Name -> (method, packed bytes) of every member of an archive of level-2 headers. Reads
    the headers alone: the benchmark's process stays small, and the peak memory measured for the
    encoders (whose figures include what they were forked from) with it."""
    found = {}
    with open(archive, "rb") as f:
        while True:
            start = f.tell()
            fixed = f.read(26)
            if len(fixed) < 26 or fixed[0] == fixed[1] == 0:
                return found
            method = fixed[2:7].decode("ascii")
            packed = int.from_bytes(fixed[7:11], "little")
            name, size = b"", int.from_bytes(fixed[24:26], "little")
            while size:  # extended headers: type, contents, size of the next one
                ext = f.read(size)
                if ext[0] == 1:
                    name = ext[1:-2]
                size = int.from_bytes(ext[-2:], "little")
            found[name] = (method, packed)
            f.seek(start + int.from_bytes(fixed[0:2], "little") + packed)


def stored_split(jlha_archive, ours_archive, goal=0.96):
    """What the members jlha stores take of its archive, our ratio on the members it compresses,
    and the ratio those would need for the whole archive to reach the goal, all else equal."""
    theirs, ours = members(jlha_archive), members(ours_archive)
    jlha_total, ours_total = os.path.getsize(jlha_archive), os.path.getsize(ours_archive)
    stored = [n for n, (method, _) in theirs.items() if method == "-lh0-"]
    compressed = [n for n, (method, _) in theirs.items() if method != "-lh0-"]
    jlha_stored = sum(theirs[n][1] for n in stored)
    jlha_compressed = sum(theirs[n][1] for n in compressed)
    ours_compressed = sum(ours[n][1] for n in compressed)
    needed = (goal * jlha_total - (ours_total - ours_compressed)) / jlha_compressed
    return (len(stored), jlha_stored / jlha_total, ours_compressed / jlha_compressed, needed,
            [n.decode("latin-1") for n in compressed])


def bench_input(label, folder, args, encoder, tester):
    names = sorted(os.listdir(folder))
    total = sum(os.path.getsize(os.path.join(folder, n)) for n in names)
    work = os.path.dirname(folder)
    print("\n%s: %d files, %.1f MiB; median of %d runs" % (label, len(names),
                                                           total / 1048576.0, args.runs))
    print("%-4s %-8s %12s %12s %8s %14s %14s %9s %9s %9s" % (
        "", "mode", "ours bytes", "jlha bytes", "÷ jlha", "ours s (CPU)", "jlha s (CPU)",
        "MB/s", "MB/s CPU", "peak MiB"))
    methods = ("5", "6", "7") if args.all else ("5", "7")
    for method in methods:
        jlha_archive = os.path.join(work, "jlha%s.lzh" % method)
        jlha = median_run(["jlha", "co" + method, jlha_archive] + names, folder, jlha_archive,
                          args.runs)
        for mode, flags in (("smallest", []), ("fast", ["--fast"])):
            ours_archive = os.path.join(work, "ours%s.lzh" % method)
            ours = median_run([encoder] + flags + ["lh" + method, ours_archive] + names, folder,
                              ours_archive, args.runs)
            if subprocess.run([tester, "t", ours_archive], stdout=subprocess.DEVNULL).returncode:
                sys.exit("our lh%s archive (%s) does not test whole" % (method, mode))
            print("lh%s  %-8s %12d %12d %8.4f %6.2f (%5.2f) %6.2f (%5.2f) %9.2f %9.2f %9.1f" % (
                method, mode, ours[3], jlha[3], ours[3] / jlha[3], ours[0], ours[1], jlha[0],
                jlha[1], total / 1e6 / ours[0], total / 1e6 / ours[1], ours[2] / 1024.0))
            if mode == "smallest":
                split = stored_split(jlha_archive, ours_archive)
                compressed_names = split[4]
                print("lh%s  jlha stores %d members, %.1f%% of its archive; on the members it "
                      "compresses, smallest ÷ jlha %.4f (0.96 overall would need %.4f)" % (
                          method, split[0], 100 * split[1], split[2], split[3]))
        print("lh%s  jlha peak memory %.1f MiB" % (method, jlha[2] / 1024.0))
    # The last method's members that jlha compresses: how much better than a lazy encoder the
    # best DEFLATE parser does on the same files.
    for which, files in (("every file", names), ("the files jlha compresses", compressed_names)):
        gzip = compressed_size(["gzip", "-9", "-n", "-c"], folder, sorted(files))
        line = "reference, %s on its own: gzip -9 %d bytes" % (which, gzip)
        if not args.no_zopfli:
            zopfli = compressed_size(["zopfli", "--i%d" % args.zopfli_iterations, "-c"], folder,
                                     sorted(files))
            line += ", zopfli --i%d %d bytes, zopfli ÷ gzip -9 %.4f" % (
                args.zopfli_iterations, zopfli, zopfli / gzip)
        print(line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--size-mib", type=int, default=64)
    parser.add_argument("--mixed-mib", type=int, default=16)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--all", action="store_true", help="lh6 as well")
    parser.add_argument("--zopfli-iterations", type=int, default=15)
    parser.add_argument("--no-zopfli", action="store_true")
    parser.add_argument("--work", default="/dev/shm/lzh-encode")
    args = parser.parse_args()

    encoder, tester = build()
    work = args.work
    if os.path.exists(work):
        shutil.rmtree(work)
    large = os.path.join(work, "large", "input")
    gather_input(large, args.size_mib << 20)
    bench_input("%d MiB" % args.size_mib, large, args, encoder, tester)
    shutil.rmtree(os.path.dirname(large))
    mixed = os.path.join(work, "mixed", "input")
    gather_mixed(mixed, args.mixed_mib << 20)
    bench_input("mixed", mixed, args, encoder, tester)

    # Memory does not grow with the input: the same method on one 1 MiB file.
    small = os.path.join(work, "small")
    os.makedirs(small)
    source_name = sorted(os.listdir(mixed))[0]
    with open(os.path.join(small, "ONE.BIN"), "wb") as f:
        with open(os.path.join(mixed, source_name), "rb") as source:
            f.write((source.read() * 1024)[:1 << 20] or b"x")
    for flags in ([], ["--fast"]):
        peak_small = run([encoder] + flags + ["lh7", os.path.join(work, "small.lzh"), "ONE.BIN"],
                         small)[2]
        print("lh7 %s peak memory: %.1f MiB for 1 MiB of input" % (
            "fast" if flags else "smallest", peak_small / 1024.0))
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
