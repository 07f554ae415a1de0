#!/usr/bin/env python3
"""Start-up of the command-line runner: the whole process, run many times,
on a one-problem data file (and a usage error, which analyses nothing).
Reports the median and the spread of the wall time, and the peak memory
(maximum resident set) of the process.

The wall time is taken around a direct spawn of the runner. The peak memory
is taken by GNU time (/usr/bin/time, package `time`) in separate runs: a
process spawned from this interpreter would report the interpreter's own
resident set (the kernel keeps the largest set across exec); GNU time's own
pages (about 1 MiB) are counted with the runner's, so the figure errs high.

    /usr/bin/python3 bench/runner_startup.py [--runner build/bin/korvex-run] [--runs 200]

The data file is copied into a temporary folder first, so the report files
the runner writes beside it stay out of the source tree.
"""
import argparse
import os
import pathlib
import shutil
import statistics
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
TIME = "/usr/bin/time"
EXAMPLE = ROOT / "examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d"


def spawn(argv, stderr_fd=None):
    devnull = os.open(os.devnull, os.O_WRONLY)
    actions = [(os.POSIX_SPAWN_DUP2, devnull, 1),
               (os.POSIX_SPAWN_DUP2, stderr_fd if stderr_fd is not None else devnull, 2)]
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    os.close(devnull)
    return wall, usage.ru_utime + usage.ru_stime, os.waitstatus_to_exitcode(status)


def run_once(argv):
    """Wall time and CPU time (user + system) in seconds, and the exit
    status of one process."""
    return spawn(argv)


def peak_kib(argv):
    """Peak resident memory in KiB of one process, by GNU time."""
    read_end, write_end = os.pipe()
    spawn([TIME, "-f", "%M", *argv], stderr_fd=write_end)[0]
    os.close(write_end)
    with os.fdopen(read_end) as f:
        return int(f.read().split()[-1])


def measure(name, argv, runs):
    for _ in range(5):  # warm the page cache and the loader
        run_once(argv)
    walls, cpus, codes = [], [], set()
    for _ in range(runs):
        wall, cpu, code = run_once(argv)
        walls.append(wall)
        cpus.append(cpu)
        codes.add(code)
    peaks = [peak_kib(argv) for _ in range(max(5, runs // 10))]
    walls.sort()
    q = lambda f: walls[min(len(walls) - 1, int(f * len(walls)))] * 1e3
    # The CPU time (user + system, whole milliseconds of clock ticks at
    # worst) varies less than the wall time when other work shares the
    # cores.
    print(f"{name:<28} wall median {statistics.median(walls) * 1e3:6.2f} ms "
          f"(min {walls[0] * 1e3:.2f}, p10 {q(0.1):.2f}, p90 {q(0.9):.2f})   "
          f"CPU median {statistics.median(cpus) * 1e3:5.2f} ms (min {min(cpus) * 1e3:.2f})   "
          f"peak memory {max(peaks) / 1024:5.1f} MiB   exit {','.join(map(str, sorted(codes)))}")
    return statistics.median(walls), max(peaks)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runner", default=str(ROOT / "build/bin/korvex-run"))
    parser.add_argument("--runs", type=int, default=200)
    parser.add_argument("--data", default=str(EXAMPLE), help="a one-problem data file")
    args = parser.parse_args()
    runner = str(pathlib.Path(args.runner).resolve())
    with tempfile.TemporaryDirectory() as tmp:
        data = pathlib.Path(tmp) / pathlib.Path(args.data).name
        shutil.copy(args.data, data)
        print(f"{runner}, {args.runs} runs each; load average {os.getloadavg()[0]:.2f} "
              f"on {os.cpu_count()} cores")
        measure("usage error (no file)", [runner], args.runs)
        measure("one problem", [runner, str(data)], args.runs)
        measure("one problem, --json", [runner, "--json", str(data)], args.runs)
        print(f"load average at the end {os.getloadavg()[0]:.2f}")


if __name__ == "__main__":
    main()
