#!/usr/bin/env python3
"""Monte Carlo study of a cantilever sheet pile on a Dask cluster.

Varies the friction angle of every sand layer and the excavation depth of the
bundled generated-sand wall through korvex.Project (one opened project,
a copy of it per variant, by korvex.parameter_study), analyses each variant
with the engine, and writes the distribution of the largest bending moment
and deflection as a table (CSV plus percentiles) and a histogram PNG.

    monte_carlo.py                      # 10,000 variants on a LocalCluster
    monte_carlo.py --variants 200 --workers 2 --output out/
    monte_carlo.py --scheduler tcp://host:8786   # any running cluster

The workers need the korvex package (installed, or on PYTHONPATH: build/python).
"""
import argparse
import csv
import pathlib
import sys

import numpy as np

HERE = pathlib.Path(__file__).resolve().parent
BASE = HERE.parent / "sheet-pile-sand-generated" / "sheet-pile-sand.kv5d"
SAND = "4"
FRICTION_COLUMN = 1  # sand parameter rows: unit weight, friction angle, k, ...


def scale_friction(project, factor):
    """Multiplies the friction angle of every sand layer by `factor` (a
    setter of korvex.parameter_study)."""
    layers = project.rows("soil_layers")
    for layer in layers:
        if layer[0] == SAND:
            for r in layer[2]:
                r[FRICTION_COLUMN] = float(r[FRICTION_COLUMN]) * factor
    project.set_rows("soil_layers", layers)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--variants", type=int, default=10000)
    parser.add_argument("--workers", type=int, default=2, help="LocalCluster workers")
    parser.add_argument("--processes", action="store_true",
                        help="LocalCluster workers in processes of their own (default: "
                             "in this process, on threads)")
    parser.add_argument("--scheduler", help="address of a running Dask scheduler")
    parser.add_argument("--chunk", type=int, default=500, help="variants per task")
    parser.add_argument("--seed", type=int, default=2015)
    parser.add_argument("--output", default="monte-carlo", help="folder for the table and PNG")
    args = parser.parse_args(argv)

    import dask
    import korvex
    from dask.distributed import Client, LocalCluster

    # The wall opened once; each variant is a copy of it made in memory.
    base = korvex.Project.open(str(BASE))
    rng = np.random.default_rng(args.seed)
    # Excavation depth 10 ft +- 10 % (uniform; in feet, as the Wall
    # Configuration dialog shows it), friction angles x N(1, 0.08).
    free_height = rng.uniform(9.0, 11.0, args.variants)
    factor = np.clip(rng.normal(1.0, 0.08, args.variants), 0.7, 1.3)

    cluster = None
    if not args.scheduler:
        # The local workers' statistical profiler samples the stack of every
        # thread each 10 ms for a dashboard this study does not open; without
        # it the variants take a tenth less time.
        dask.config.set({"distributed.worker.profile.enabled": False})
    if args.scheduler:
        client = Client(args.scheduler)
    elif args.processes:
        # Workers forked from a small server process start in about half the
        # time of fresh interpreters (spawn), and nothing of this process
        # goes with them; spawn where the platform has no fork.
        import multiprocessing
        if "forkserver" in multiprocessing.get_all_start_methods():
            dask.config.set({"distributed.worker.multiprocessing-method": "forkserver"})
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    else:
        # The engine releases the interpreter lock while it analyses (most of
        # a variant's time), so workers on threads of this process run the
        # variants in parallel, without starting interpreters or sending the
        # project and the results between processes.
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=False,
                               dashboard_address=None)
        client = Client(cluster)
    try:
        table = korvex.parameter_study(
            base, {"free_height": free_height, "friction_factor": factor},
            setters={"friction_factor": scale_friction}, client=client, chunk=args.chunk)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    # The results in the run summary's units, as table.attrs["units"] names them.
    units = table.attrs["units"]
    assert (units["free_height"], units["max_moment"], units["max_deflection"]) == (
        "ft", "kip-ft", "in")
    rows = list(zip(table["free_height"], table["friction_factor"],
                    table["max_moment"].astype(float), table["max_deflection"].astype(float),
                    table["closed"].fillna(False).astype(bool)))

    out = pathlib.Path(args.output)
    out.mkdir(parents=True, exist_ok=True)
    with open(out / "variants.csv", "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["free_height_ft", "friction_factor", "max_moment_kip_ft",
                    "max_deflection_in", "closed"])
        for fh, k, m, d, closed in rows:
            w.writerow([f"{fh:.4f}", f"{k:.4f}", f"{m:.4f}", f"{d:.5f}", int(closed)])

    moment = np.array([r[2] for r in rows])            # kip-ft
    deflection = np.array([r[3] for r in rows])        # in
    solved = np.isfinite(moment)
    percentiles = [5, 50, 95, 99]
    with open(out / "summary.txt", "w") as f:
        f.write(f"variants {len(rows)}, analysed {int(solved.sum())}, "
                f"closed {sum(1 for r in rows if r[4])}\n")
        f.write("quantity                  mean      " +
                "".join(f"p{p:<9}" for p in percentiles) + "\n")
        for name, v in (("max moment (kip-ft)", moment[solved]),
                        ("max deflection (in)", deflection[solved])):
            f.write(f"{name:<24}{v.mean():<10.4g}" +
                    "".join(f"{x:<10.4g}" for x in np.percentile(v, percentiles)) + "\n")

    # A figure of its own, drawn by the Agg renderer: no pyplot (its
    # backends and global state) for one picture.
    from matplotlib.figure import Figure
    fig = Figure(figsize=(10, 4), constrained_layout=True)
    axes = fig.subplots(1, 2)
    axes[0].hist(moment[solved], bins=40, color="#4472c4")
    axes[0].set_xlabel("largest bending moment (kip-ft)")
    axes[1].hist(deflection[solved], bins=40, color="#ed7d31")
    axes[1].set_xlabel("largest deflection (in)")
    for ax in axes:
        ax.set_ylabel("variants")
    fig.suptitle(f"Cantilever sheet pile in sand: {int(solved.sum())} variants")
    fig.savefig(out / "histogram.png", dpi=110)
    print((out / "summary.txt").read_text(), end="")
    print(f"written: {out / 'variants.csv'}, {out / 'summary.txt'}, {out / 'histogram.png'}")
    return 0 if solved.sum() > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
