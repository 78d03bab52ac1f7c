#!/usr/bin/env bash
# Runs the connection property test over many more seeds than the suite's fixed set.
#   scripts/connection-property.sh [COUNT [FIRST]]   (default 2000 seeds from 1000)
# A failing seed prints its schedule; replay it with CORVANE_PROPERTY_SEED=N on the test program. JOBS sets the
# build's parallelism (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${CORVANE_TEST_BUILD:-build/test}
COUNT=${1:-2000}
FIRST=${2:-1000}
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target test_view_model_connection_property >/dev/null
export CORVANE_PROPERTY_SEEDS=$COUNT CORVANE_PROPERTY_FIRST=$FIRST
exec bash scripts/test-env.sh "$BUILD/tests/test_view_model_connection_property" --gtest_brief=1
