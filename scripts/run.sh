#!/usr/bin/env bash
# Sets up what is missing, then starts the tool on the default data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [[ -x dist/linux/kelvora/kelvora && ( -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ) ]]; then
  exec dist/linux/kelvora/kelvora "$@"
fi
if [[ -x dist/linux/kelvora/kelvora ]]; then
  echo "画面 (DISPLAY / WAYLAND_DISPLAY) がないため、ウィンドウの代わりにコマンドラインで検索します / no display: showing a command-line search instead"
else
  echo "ウィンドウ版はまだありません。コマンドラインで検索します / the window program is not built: showing a command-line search"
fi
echo "\$ dist/linux/kelvora/kelvora-cli search 千代田"
dist/linux/kelvora/kelvora-cli search 千代田 || true
