#!/usr/bin/env bash
# Runs every performance bench once, one after the other, and writes the performance table and
# the board outlook table of README.md from that single run (each between its two markers). Each
# figure stands beside a bare baseline doing the same work by the least means, measured in the same run.
#   bash scripts/bench.sh             build in build-bench/, run, rewrite the tables
#   BOLTFALL_BENCH_BUILD=DIR ...      use another build folder
#   BOLTFALL_BENCH_ONLY="A B" ...     run only these benches; a table none of them feeds stays as it is
#   BOLTFALL_BENCH_NO_README=1 ...    print the tables only
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

BUILD="${BOLTFALL_BENCH_BUILD:-$BOLTFALL_ROOT/build-bench}"
BENCHES=(game_process_bench level_scene_bench hint_picture_bench save_bench board_outlook_bench)
if [[ -n "${BOLTFALL_BENCH_ONLY:-}" ]]; then read -r -a BENCHES <<<"$BOLTFALL_BENCH_ONLY"; fi

install_missing_packages
command -v python3 >/dev/null || die "bench.sh needs python3 to write the table"
configure_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOLTFALL_BENCH=ON >/dev/null
build_targets "$BUILD" boltfall "${BENCHES[@]}"

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for bench in "${BENCHES[@]}"; do
  say "running $bench"
  if [ "$bench" = level_scene_bench ]; then
    # Each pair's repetitions interleave, so both of a pair meet the same load.
    "$BUILD/$bench" --benchmark_filter='Frame|Step' --benchmark_enable_random_interleaving=true \
      --benchmark_out="$out/$bench.json" --benchmark_out_format=json
    "$BUILD/$bench" --benchmark_filter='SceneChange|ParseAndBodies' --benchmark_enable_random_interleaving=true \
      --benchmark_out="$out/$bench-scene.json" --benchmark_out_format=json
  else
    "$BUILD/$bench" --benchmark_out="$out/$bench.json" --benchmark_out_format=json
  fi
done
# The launch once more in a real window, when an X server can be started.
if command -v Xvfb >/dev/null && [[ " ${BENCHES[*]} " == *" game_process_bench "* ]]; then
  display=":$((200 + RANDOM % 300))"
  Xvfb "$display" -screen 0 1280x1400x24 >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  say "running the launch under Xvfb ($display)"
  DISPLAY="$display" SDL_VIDEODRIVER=x11 "$BUILD/game_process_bench" --benchmark_filter='(Game|Bare)Launch/' \
    --benchmark_out="$out/xvfb.json" --benchmark_out_format=json || say "the launch under Xvfb failed"
  kill "$xvfb"
fi

python3 - "$out" "$BOLTFALL_ROOT/README.md" "${BOLTFALL_BENCH_NO_README:-}" <<'PY'
import json, os, sys, glob

out, readme, print_only = sys.argv[1], sys.argv[2], sys.argv[3]
runs, context = {}, None
for path in sorted(glob.glob(os.path.join(out, "*.json"))):
    data = json.load(open(path))
    context = context or data["context"]
    prefix = "xvfb:" if path.endswith("xvfb.json") else ""
    for b in data["benchmarks"]:
        # A repeated case stands by the median of its repetitions.
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        runs[prefix + b.get("run_name", b["name"]).split("/")[0]] = b

def value(name, key="real_time"):
    b = runs.get(name)
    if b is None or b.get("error_occurred"):
        return None
    return b.get(key)

def unit(name):  # a case not run this time (BOLTFALL_BENCH_ONLY) shows as failed
    return runs.get(name, {}).get("time_unit", "ns")

def fmt(v, u):
    if v is None:
        return "failed"
    if u == "us" and v >= 1000:
        v, u = v / 1000, "ms"
    digits = 0 if v >= 100 else 1 if v >= 10 else 2
    return f"{v:.{digits}f} {u.replace('us', 'µs')}"

def ratio(a, b):
    return "—" if a is None or not b else f"{a / b:.2f}"

load = os.getloadavg()[0]
machine = (f"{context['num_cpus']} CPUs at {context['mhz_per_cpu']} MHz, load average {load:.0f} at the end (a shared "
           "machine: single figures move by tens of per cent between runs; the ratios hold better)")

def performance_table():
    rows = []
    def row(what, game, bare, r, goal):
        rows.append(f"| {what} | {game} | {bare} | {r} | {goal} |")

    g, b = value("BM_GameLaunch"), value("BM_BareLaunch")
    row("Launch as a process, first launch (fresh data folder): window opened, first frame drawn, quit (dummy video driver)",
        fmt(g, "ms"),
        "bare SDL process opening the window, parsing the first level, making the SQLite store, drawing a frame: " + fmt(b, "ms"),
        ratio(g, b), "≤ 2")
    g, b = value("BM_GameLaunchAgain"), value("BM_BareLaunchAgain")
    if g is not None or b is not None:
        row("Later launch as a process (the data folder of an earlier launch)", fmt(g, "ms"),
            "the same bare process on its earlier folder: " + fmt(b, "ms"), ratio(g, b), "≤ 2")
    g, b = value("xvfb:BM_GameLaunch"), value("xvfb:BM_BareLaunch")
    if "xvfb:BM_GameLaunch" in runs:
        row("Launch in a real window under Xvfb", fmt(g, "ms"), "the same bare process in that window: " + fmt(b, "ms"),
            ratio(g, b), "≤ 1.5")
    peak, bare_peak = value("BM_FifteenLevelSession", "peak_MiB"), value("BM_BareLaunch", "peak_MiB")
    row("Peak memory of the game playing 15 normal levels in one process (recorded solutions, a scene load per level)",
        fmt(peak, "MiB"), "the bare launch above: " + fmt(bare_peak, "MiB"), ratio(peak, bare_peak), "≤ 4")
    m2, m15 = value("BM_FifteenLevelSession", "after_level2_MiB"), value("BM_FifteenLevelSession", "after_last_MiB")
    growth = value("BM_FifteenLevelSession", "growth_pct")
    row("Resident memory after level 15 against after level 2", fmt(m15, "MiB"), "after level 2: " + fmt(m2, "MiB"),
        "—" if growth is None else f"{growth:+.1f} %", "≤ +5 %")
    row("Slowest first frame of a level in that session (its scene load included)",
        fmt(value("BM_FifteenLevelSession", "slowest_first_frame_ms"), "ms"), "—", "—", "≤ 50 ms")
    row("Slowest other frame of that session", fmt(value("BM_FifteenLevelSession", "slowest_other_frame_ms"), "ms"),
        "—", "—", "≤ 16.7 ms")
    g, b = value("BM_LevelFrame"), value("BM_BareBox2DStep")
    row("One frame of the largest normal level, plates swinging", fmt(g, unit("BM_LevelFrame")),
        "bare Box2D step of the same bodies, held as the game holds them: " + fmt(b, unit("BM_BareBox2DStep")),
        ratio(g, b), "≤ 1.5")
    g, b = value("BM_LevelSceneChange"), value("BM_BareParseAndBodies")
    row("Scene change into that level (Game scene built, level copied and wired, first frame)",
        fmt(g, unit("BM_LevelSceneChange")),
        "bare JSON parse of its file plus its bodies in a fresh Box2D world: " + fmt(b, unit("BM_BareParseAndBodies")),
        ratio(g, b), "≤ 3")
    g, b = value("BM_HintPicture"), value("BM_BareBoardPass")
    row("Hint picture of a level", fmt(g, unit("BM_HintPicture")),
        "one bare anti-aliased board pass: " + fmt(b, unit("BM_BareBoardPass")), ratio(g, b), "≤ 15 ms")
    g, b = value("BM_SaveData"), value("BM_BareSqliteWrite")
    row("`SaveData` of a full record", fmt(g, unit("BM_SaveData")),
        "bare SQLite write of the same text: " + fmt(b, unit("BM_BareSqliteWrite")), ratio(g, b), "—")
    return "\n".join([
        f"Figures of one run of `scripts/bench.sh` on {context['date'][:10]}: {machine}.",
        "",
        "| What | Game | Baseline | Ratio | Goal |",
        "|---|---|---|---|---|",
        *rows,
    ])

def outlook_table():
    search = runs["BM_ReadAndSearchMidLevel"]
    level = search.get("label", "").split(" ")[0].removesuffix(".json")
    count = lambda key: int(search.get(key, 0))
    g, b = value("BM_ReadAndSearchMidLevel"), value("BM_BareSearchSameBoard")
    fg, fi = value("BM_FrameWhileSearching"), value("BM_FrameIdle")
    slower = "—" if fg is None or fi is None else f"{(fg - fi) / 1000:+.3f} ms"
    return "\n".join([
        f"`board_outlook_bench`, on the largest shipped level ({level}, {count('plates')} plates, {count('holes')} holes) "
        f"after {count('moves_before')} of the {count('solution_moves')} moves of its recorded solution, played in "
        "the game. Budgets: read and search median at most 20 ms, 99th percentile at most 100 ms; a game frame at "
        f"most 0.1 ms slower while a search runs. Figures of one run of `scripts/bench.sh` on {context['date'][:10]}: "
        f"{machine}.",
        "",
        "| What | Game | Baseline | Ratio |",
        "|---|---|---|---|",
        f"| Read the board and search it (the worker's work), per call | median {fmt(value('BM_ReadAndSearchMidLevel', 'median_ms'), 'ms')}, "
        f"99th percentile {fmt(value('BM_ReadAndSearchMidLevel', 'p99_ms'), 'ms')} | a bare search of the same board "
        f"with the level's own model: {fmt(b, unit('BM_BareSearchSameBoard'))} | {ratio(g, b)} |",
        f"| One game frame of that board while a search runs on another thread | {fmt(fg, unit('BM_FrameWhileSearching'))} "
        f"| the same frame with no search: {fmt(fi, unit('BM_FrameIdle'))} | {ratio(fg, fi)} ({slower}) |",
    ])

tables = []
if any(name in runs for name in ("BM_GameLaunch", "BM_LevelFrame", "BM_HintPicture", "BM_SaveData")):
    tables.append(("performance table", performance_table()))
if "BM_ReadAndSearchMidLevel" in runs:
    tables.append(("board outlook table", outlook_table()))
for _, table in tables:
    print(table + "\n")
if print_only:
    sys.exit(0)
text = open(readme).read()
for name, table in tables:
    begin, end = f"<!-- {name}: scripts/bench.sh writes it -->", f"<!-- end of {name} -->"
    if begin not in text or end not in text:
        sys.exit(f"README.md has no {name} markers")
    head, rest = text.split(begin, 1)
    _, tail = rest.split(end, 1)
    text = head + begin + "\n" + table + "\n" + end + tail
    print(f"README.md: {name} written")
open(readme, "w").write(text)
PY
