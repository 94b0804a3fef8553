#!/usr/bin/env bash
# Builds tools/make_logo_video.cpp and writes the start-up logo video to
# assets/video/logo.ogv (Theora in Ogg). Needs libtheora-dev, libogg-dev,
# libfreetype-dev and fonts-dejavu-core (scripts/setup installs them).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/tools"
mkdir -p "$build" "$root/assets/video"
c++ -std=c++20 -O2 -Wall -Wextra "$root/tools/make_logo_video.cpp" -o "$build/make_logo_video" \
  $(pkg-config --cflags --libs theoraenc theoradec ogg freetype2)
font="$(fc-match -f '%{file}' 'DejaVu Sans:style=Bold' 2>/dev/null || true)"
[[ -f "$font" ]] || font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
"$build/make_logo_video" "$font" "$root/assets/video/logo.ogv"
