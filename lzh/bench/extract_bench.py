#!/usr/bin/env python3
"""Extraction speed of the native mendor-lzh against bsdtar (libarchive), 7-Zip and cp, and
the cost of a progress callback: mendor-lzh --progress against itself without one.

Builds 64 MiB of mixed input (files of /usr/share/doc and /usr/bin, half each, in one folder
with unique names so that every tool writes the same files), archives it with jlha as lh5, lh6
and lh7, and extracts each archive into tmpfs with every tool, median of 9 runs.

    lzh/bench/extract_bench.py [--size-mib 64] [--runs 9] [--progress-runs 25]
                               [--work /dev/shm/lzh-bench]
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def build_tool():
    build = os.path.join(ROOT, "build-bench-lzh")
    subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                    "-DMENDOR_SUBSYSTEMS=framework;lzh"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "-j2", "--target", "mendor-lzh"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build, "lzh", "mendor-lzh")


def gather_input(folder, size):
    os.makedirs(folder)
    total = 0
    index = 0
    for source, share in (("/usr/share/doc", size // 2), ("/usr/bin", size)):
        for dirpath, dirnames, filenames in os.walk(source):
            dirnames.sort()
            for name in sorted(filenames):
                path = os.path.join(dirpath, name)
                if os.path.islink(path) or not os.path.isfile(path):
                    continue
                length = os.path.getsize(path)
                if length == 0 or total + length > share:
                    continue
                index += 1
                shutil.copyfile(path, os.path.join(folder, "%05d_%s" % (index, name[:40])))
                total += length
    return total, index


def timed(command, out):
    """Wall-clock seconds of one run into an empty folder; CPU seconds (user + system) in
    CPU_TIMES, which a shared machine disturbs less."""
    if os.path.exists(out):
        shutil.rmtree(out)
    os.makedirs(out)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    CPU_TIMES.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
    return elapsed


CPU_TIMES = []


def median_of(command, out, runs):
    del CPU_TIMES[:]
    wall = statistics.median(timed(command, out) for _ in range(runs))
    return wall, statistics.median(CPU_TIMES)


def interleaved(commands, out, runs):
    """Runs the commands in turn, round after round. Returns each command's (wall, CPU) medians
    and the medians of the second's ratios to the first within a round (wall, CPU): a change
    in the machine's load during the benchmark falls on both sides of each ratio alike."""
    walls = [[] for _ in commands]
    cpus = [[] for _ in commands]
    for _ in range(runs):
        for i, command in enumerate(commands):
            del CPU_TIMES[:]
            walls[i].append(timed(command, out))
            cpus[i].append(CPU_TIMES[0])
    medians = [(statistics.median(w), statistics.median(c)) for w, c in zip(walls, cpus)]
    ratios = (statistics.median(b / a for a, b in zip(walls[0], walls[1])),
              statistics.median(b / a for a, b in zip(cpus[0], cpus[1])))
    return medians, ratios


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--size-mib", type=int, default=64)
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--progress-runs", type=int, default=25,
                        help="rounds of mendor-lzh without and with --progress")
    parser.add_argument("--work", default="/dev/shm/lzh-bench")
    args = parser.parse_args()

    tool = build_tool()
    work = args.work
    if os.path.exists(work):
        shutil.rmtree(work)
    input_folder = os.path.join(work, "input")
    total, count = gather_input(input_folder, args.size_mib << 20)
    print("input: %d files, %.1f MiB" % (count, total / 1048576.0))
    names = sorted(os.listdir(input_folder))
    out = os.path.join(work, "out")

    cp, cp_cpu = median_of(["cp", "-r", input_folder + "/.", out], out, args.runs)
    print("cp: %.3f s wall, %.3f s CPU (%.0f MB/s)" % (cp, cp_cpu, total / cp / 1e6))
    print("median of %d runs (ours and ours+progress: %d rounds, one of each); wall-clock seconds,"
          " CPU (user + system) seconds in brackets; progress/ours: median of the rounds' ratios"
          % (args.runs, args.progress_runs))
    print("%-5s %17s %17s %17s %13s %13s %17s %15s" % (
        "", "ours", "bsdtar", "7z", "bsdtar/ours", "7z/ours", "ours+progress", "progress/ours"))
    for method in ("5", "6", "7"):
        archive = os.path.join(work, "lh%s.lzh" % method)
        subprocess.run(["jlha", "co" + method, archive] + names, cwd=input_folder, check=True,
                       stdout=subprocess.DEVNULL)
        commands = {
            "ours": [tool, "e", archive, out],
            "bsdtar": ["bsdtar", "-xf", archive, "-C", out],
            "7z": ["7z", "x", "-y", "-o" + out, archive],
            "progress": [tool, "--progress", "e", archive, out],
        }
        medians = {}
        cpu = {}
        for name in ("bsdtar", "7z"):
            medians[name], cpu[name] = median_of(commands[name], out, args.runs)
        # Without and with the progress callback, one after the other in each round, so that a
        # change in the machine's load falls on both alike.
        pair, ratio = interleaved([commands["ours"], commands["progress"]], out,
                                  args.progress_runs)
        (medians["ours"], cpu["ours"]), (medians["progress"], cpu["progress"]) = pair
        # Every tool must have written the same files.
        timed(commands["ours"], out)
        if sorted(os.listdir(out)) != names:
            sys.exit("mendor-lzh did not extract every file of lh%s" % method)
        print("lh%s   %6.3fs (%.3fs) %6.3fs (%.3fs) %6.3fs (%.3fs) %5.2fx (%.2fx) %5.2fx (%.2fx)"
              " %6.3fs (%.3fs) %7.3f (%.3f)"
              % (method, medians["ours"], cpu["ours"], medians["bsdtar"], cpu["bsdtar"],
                 medians["7z"], cpu["7z"], medians["bsdtar"] / medians["ours"],
                 cpu["bsdtar"] / cpu["ours"], medians["7z"] / medians["ours"],
                 cpu["7z"] / cpu["ours"], medians["progress"], cpu["progress"], ratio[0],
                 ratio[1]))
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
