#!/usr/bin/env bash
# Builds the Debian package and checks it as an administrator meets it: its
# name, files and dependencies, the program extracted from it running, and
# the data files that desktops and software centres read.
# Usage: package_check.sh BUILD_DIR VERSION CPACK
set -euo pipefail
build=$1
version=$2
cpack=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package_check: $*" >&2
  exit 1
}

(cd "$build" && "$cpack" -G DEB -B "$work/out" >"$work/cpack.log") || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$work/out/rotaxis_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no $(basename "$deb"): $(ls "$work/out")"

contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/rotaxis ./usr/share/applications/rotaxis.desktop \
            ./usr/share/icons/hicolor/scalable/apps/rotaxis.svg ./usr/share/metainfo/io.github.rotaxis.metainfo.xml \
            ./usr/share/mime/packages/rotaxis-lesson.xml ./usr/share/man/man1/rotaxis.1.gz \
            ./usr/share/rotaxis/examples/1-initial-values.rotaxis ./usr/share/doc/rotaxis/copyright \
            ./usr/share/doc/rotaxis/changelog.gz ./usr/share/lintian/overrides/rotaxis; do
  grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done
if grep -qE '(tests|bench)/|_test$|_bench$' <<<"$contents"; then fail "the package holds tests or benchmarks"; fi

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libgif7 libc6; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done

dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/rotaxis
[[ $("$program" --version) == "rotaxis $version" ]] || fail "--version says '$("$program" --version)'"
"$program" --render "$work/turn.png" || fail "the extracted program cannot render"
[[ $(head -c 4 "$work/turn.png" | od -An -c | tr -d ' ') == '211PNG' ]] || fail "the render is no PNG"

appstreamcli validate --no-net --pedantic "$work/root/usr/share/metainfo/io.github.rotaxis.metainfo.xml" \
  || fail "appstreamcli rejects the metainfo"
desktop-file-validate "$work/root/usr/share/applications/rotaxis.desktop" || fail "the desktop entry is not valid"
page=$(MANWIDTH=80 man -l "$work/root/usr/share/man/man1/rotaxis.1.gz" 2>"$work/man.log") || fail "man cannot render the page"
[[ ! -s $work/man.log ]] || fail "man warns: $(cat "$work/man.log")"
for option in --render --animate --matrices --angle --format --robust-axis --lesson --set --speed --projection \
              --eye-distance --style --size --line-width --palette --stage --labels --turned-box --no-trace \
              --description --write-lesson --help --version "EXIT STATUS"; do
  grep -q -- "$option" <<<"$page" || fail "the manual page does not document $option"
done
# The caption's misspelt word stands whole in the program whatever the
# optimisation, so that the override below always has its remark to explain.
grep -q 'Rotation arround General Axis' "$program" || fail "the program's caption is not whole in the binary"
# Debian's own checker, where it is installed: nothing but what the package's
# override explains.
if command -v lintian >/dev/null; then
  remarks=$(lintian --pedantic -I "$deb" 2>&1 | grep -v '^running with root privileges' || true)
  [[ -z $remarks ]] || fail "lintian remarks: $remarks"
fi
echo "package_check: $(basename "$deb") is sound"
