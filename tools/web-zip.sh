#!/usr/bin/env bash
# Writes BUILD_DIR/quarnel-web.zip: the page in one folder, quarnel-web/, that a teacher unpacks
# on a USB stick or a school's web space and opens at quarnel-web/index.html.
# Usage: tools/web-zip.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp -r "$build/page" "$stage/quarnel-web"
rm -f "$build/quarnel-web.zip"
(cd "$stage" && python3 -m zipfile -c "$build/quarnel-web.zip" quarnel-web)
echo "$build/quarnel-web.zip"
