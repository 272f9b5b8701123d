#!/bin/sh
# Paid spins a second of `zelvano-sim game` (the whole headless slot screen, one thread) on each machine.
#   bench/sim_game_path_timing.sh [path/to/zelvano-sim] [spins]
sim=${1:-build-rel/app/zelvano_sim/zelvano-sim}
spins=${2:-1000}
for m in 1 2 3 4 5 6 7 8 9; do
    printf 'machine %s: ' "$m"
    "$sim" game --machine "$m" --spins "$spins" --no-exact --no-progress | grep 'paid spins per second'
done
