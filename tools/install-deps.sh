#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and, given a build
# folder, the npm package the tests render WaveJSON with, into that folder (never globally).
# Quick and silent when everything is there; works without a terminal and as root.
# Usage: tools/install-deps.sh [BUILD_DIR]
set -euo pipefail
build=${1:-}

packages=(
  # build
  g++ cmake ninja-build make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libxkbcommon-dev libcups2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the serial port of quarnel-trame and the atelier (Debian's libqt6serialport6-dev is this
  # package's other name, which dpkg does not report installed)
  qt6-serialport-dev
  # Qt's own dialogs (print, files, message boxes) in French
  qt6-translations-l10n
  # fonts the layout is measured with
  fonts-wine fonts-liberation fonts-dejavu-core fontconfig
  # tests: an X server, a window manager, input, clipboard, screenshots, printing
  xvfb xauth openbox xdotool xclip x11-utils imagemagick poppler-utils
  cups cups-client cups-filters
  # two linked pseudo-terminals stand in for a serial cable
  socat
  # an independent decoder of serial frames
  sigrok-cli
  # quarnel-trame's handouts read back: SVG checked and drawn, PDF read as text; the locale
  # sources its test builds a French locale from
  libxml2-utils librsvg2-bin locales
  # packaging: the Debian package and the checks of its desktop entry and metadata
  dpkg-dev fakeroot file desktop-file-utils appstream lintian
  # benchmarks: Qt's own chart module as the repaint yardstick (never linked by the program),
  # profilers for start-up and memory
  qt6-charts-dev libqt6opengl6-dev valgrind heaptrack
  # the clipboard copy asks the X server itself who holds the clipboard
  libxcb1-dev
  # robustness: clang with libFuzzer and the sanitizer runtimes for the fuzz targets
  clang libclang-rt-14-dev
  # quarnel-trame's files opened by the programs teachers open them with: GTKWave, LibreOffice
  # Calc, a browser, and Node.js for WaveDrom's renderer
  gtkwave libreoffice-calc-nogui chromium nodejs
  # the page: the frame model compiled to WebAssembly (its C++ library built in, offline)
  emscripten
  # the sizes a back row reads, measured on screenshots by OCR word boxes
  tesseract-ocr tesseract-ocr-fra
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
# Node.js from elsewhere than Debian may bring npm with it; Debian's comes apart.
command -v npm >/dev/null || missing+=(npm)

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  sudo=()
  ((EUID == 0)) || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# WaveDrom's renderer and the library that draws, at fixed versions, so that every machine
# draws the same pictures; the client that drives Debian's chromium through the DevTools
# protocol for the page's tests (never a browser of its own: it downloads none when installed
# as playwright-core).
node_packages=(wavedrom-cli@3.2.0 wavedrom@3.7.0 playwright-core@1.66.0)
if [[ -n $build ]]; then
  node_dir=$build/node
  for package in "${node_packages[@]}"; do
    if ! grep -qs "\"version\": \"${package#*@}\"" "$node_dir/node_modules/${package%@*}/package.json"; then
      echo "Installing ${node_packages[*]} into $node_dir"
      mkdir -p "$node_dir"
      npm install --prefix "$node_dir" --no-save --no-audit --no-fund --loglevel=error \
        "${node_packages[@]}" >/dev/null
      break
    fi
  done
fi
