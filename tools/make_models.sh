#!/bin/sh
# Rebuilds every model under assets/models from the Blender scripts in
# tools/models (one per family). Blender is only needed here: the exported
# GLB files are committed, so building and testing the game never need it.
#
#   tools/make_models.sh               every family
#   tools/make_models.sh items kit     only make_items.py and make_kit.py
#
# Blender's exporter does not write byte-identical files from run to run
# (a few normals' last bits move), so commit only the models you changed.
set -e
cd "$(dirname "$0")/.."

missing=""
command -v blender >/dev/null 2>&1 || missing="blender"
python3 -c 'import numpy' 2>/dev/null || missing="$missing python3-numpy"
if [ -n "$missing" ]; then
    echo "installing$missing"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get update
    $SUDO apt-get install -y --no-install-recommends $missing
fi

if [ $# -gt 0 ]; then
    scripts=""
    for family in "$@"; do scripts="$scripts tools/models/make_$family.py"; done
else
    scripts=$(ls tools/models/make_*.py)
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
for script in $scripts; do
    echo "== $script"
    status=0
    blender -b --factory-startup --python-exit-code 1 --python "$script" >"$log" 2>&1 || status=$?
    grep -v -e '^$' -e 'Draco mesh compression' -e '| INFO:' "$log" || true
    if [ "$status" -ne 0 ]; then
        echo "$script failed ($status)" >&2
        exit 1
    fi
done

python3 tools/models/check_glb.py assets/models
