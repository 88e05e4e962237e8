#!/usr/bin/env bash
# The cached Qt for Windows serves a clone other than the one that built it, once that one is gone:
# a copy of this source tree configures the cross build while this tree is hidden from it.
# Usage: qt_cache_in_another_clone.sh SOURCE_TREE
set -euo pipefail
source_tree=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tree as it is now, committed or not, without its builds.
git -C "$source_tree" ls-files -z --cached --others --exclude-standard |
  (cd "$source_tree" && tar --null --ignore-failed-read -T - -cf -) |
  (mkdir "$work/clone" && cd "$work/clone" && tar -xf -)

# Qt's toolchain file chainloads the one Qt was configured with: it must be the cache's own.
qt=$("$source_tree/scripts/windows-qt.sh" --print-prefix)
chainloaded=$(sed -n 's/^set(__qt_initially_configured_toolchain_file "\(.*\)")$/\1/p' \
  "$qt/lib/cmake/Qt6/qt.toolchain.cmake")
case "$chainloaded" in
  "$qt"/*) ;;
  *) echo "the cached Qt chainloads a toolchain file outside the cache: '$chainloaded'"; exit 1 ;;
esac

# A private mount namespace puts an empty folder over this tree, as if it were deleted; Qt and its
# cache stay where they are. Where namespaces are not allowed, the copy is configured beside it.
hide_and_configure='
  mount -t tmpfs none "$1"
  [ -z "$(ls -A "$1")" ] || { echo "could not hide $1"; exit 1; }
  "$2/clone/scripts/windows.sh" --configure-only "$2/build"
'
if unshare --map-root-user --mount true 2>/dev/null; then
  unshare --map-root-user --mount bash -c "$hide_and_configure" hide "$source_tree" "$work"
else
  echo "no mount namespace here: the copy is configured with this tree still in place"
  "$work/clone/scripts/windows.sh" --configure-only "$work/build"
fi

# A configure that lost its toolchain falls back to building for this machine.
grep -q 'set(CMAKE_CROSSCOMPILING "TRUE")' "$work"/build/CMakeFiles/*/CMakeSystem.cmake ||
  { echo "the cross build in another clone does not build for Windows"; exit 1; }
grep -q 'set(CMAKE_SYSTEM_NAME "Windows")' "$work"/build/CMakeFiles/*/CMakeSystem.cmake
echo "another clone builds for Windows with the cached Qt"
