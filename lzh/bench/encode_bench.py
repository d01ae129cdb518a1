#!/usr/bin/env python3
"""Compression by our LZH encoder against jlha: archive size and speed, in the same run.

Uses the same 64 MiB input as the extraction benchmark (files of /usr/share/doc and /usr/bin,
half each), archives it at header level 2 with our encoder (lzh_encode_bench) and with
`jlha coN` for lh5 and lh7 (lh6 too with --all), median of the runs, on tmpfs. Every archive of
ours is tested whole with mendor-lzh. Peak memory of our encoder is printed for the whole input
and for a 1 MiB file, to show it does not grow with the input.

    lzh/bench/encode_bench.py [--size-mib 64] [--runs 3] [--all] [--work /dev/shm/lzh-encode]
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


def build():
    build_dir = os.path.join(ROOT, "build-bench-lzh")
    subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                    "-DMENDOR_SUBSYSTEMS=framework;lzh"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j2", "--target", "lzh_encode_bench",
                    "mendor-lzh"], check=True, stdout=subprocess.DEVNULL)
    return (os.path.join(build_dir, "lzh", "encoder", "lzh_encode_bench"),
            os.path.join(build_dir, "lzh", "mendor-lzh"))


def run(command, cwd):
    """Wall seconds, CPU seconds (user + system) and peak resident KiB of one process."""
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--size-mib", type=int, default=64)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--all", action="store_true", help="lh6 as well")
    parser.add_argument("--work", default="/dev/shm/lzh-encode")
    args = parser.parse_args()

    encoder, tester = build()
    work = args.work
    if os.path.exists(work):
        shutil.rmtree(work)
    input_folder = os.path.join(work, "input")
    total, count = gather_input(input_folder, args.size_mib << 20)
    names = sorted(os.listdir(input_folder))
    print("input: %d files, %.1f MiB; median of %d runs" % (count, total / 1048576.0, args.runs))
    print("%-4s %12s %12s %8s %16s %16s %9s %9s" % ("", "ours bytes", "jlha bytes", "size",
                                                   "ours s (CPU)", "jlha s (CPU)", "speed",
                                                   "speed CPU"))
    methods = ("5", "6", "7") if args.all else ("5", "7")
    for method in methods:
        ours_archive = os.path.join(work, "ours%s.lzh" % method)
        jlha_archive = os.path.join(work, "jlha%s.lzh" % method)
        ours = median_run([encoder, "lh" + method, ours_archive] + names, input_folder,
                          ours_archive, args.runs)
        jlha = median_run(["jlha", "co" + method, jlha_archive] + names, input_folder,
                          jlha_archive, args.runs)
        if subprocess.run([tester, "t", ours_archive], stdout=subprocess.DEVNULL).returncode:
            sys.exit("our lh%s archive does not test whole" % method)
        print("lh%s %12d %12d %8.4f %8.2f (%5.2f) %8.2f (%5.2f) %8.2fx %8.2fx" % (
            method, ours[3], jlha[3], ours[3] / jlha[3], ours[0], ours[1], jlha[0], jlha[1],
            jlha[0] / ours[0], jlha[1] / ours[1]))
        print("     peak memory: ours %.1f MiB, jlha %.1f MiB" % (ours[2] / 1024.0,
                                                                 jlha[2] / 1024.0))
    # Memory does not grow with the input: the same method on one 1 MiB file.
    small = os.path.join(work, "small")
    os.makedirs(small)
    with open(os.path.join(small, "ONE.BIN"), "wb") as f:
        with open(os.path.join(input_folder, names[0]), "rb") as source:
            f.write((source.read() * 1024)[:1 << 20] or b"x")
    peak_small = run([encoder, "lh7", os.path.join(work, "small.lzh"), "ONE.BIN"], small)[2]
    print("lh7 peak memory: %.1f MiB for 1 MiB of input" % (peak_small / 1024.0))
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
