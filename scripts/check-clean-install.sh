#!/bin/sh
# Installs a built package into a new, minimal Debian 12 tree and uses it
# there as a user would: both programs, `import kestrix` from Debian's Python
# path, and the Python help page's script with the real matplotlib; then it
# purges the package and checks that nothing of it is left. It shows that the
# package's dependencies are complete on a machine that never built Kestrix. Not part of the test command: it needs root, debootstrap and
# Debian's mirror, and takes some minutes.
#
#   sudo scripts/check-clean-install.sh build/kestrix_1.2.3_amd64.deb [TREE]
#
# TREE (default /var/tmp/kestrix-clean-bookworm) is made with debootstrap
# when it does not exist yet, and kept for the next run. The plot the script
# draws is copied to build/clean-install-supply-moisture.png in the checkout
# (OUT=FOLDER names another folder), never into the current folder.
set -eu

deb=${1:?usage: $0 PACKAGE.deb [TREE]}
tree=${2:-/var/tmp/kestrix-clean-bookworm}
mirror=http://deb.debian.org/debian
here=$(cd "$(dirname "$0")/.." && pwd)
out=${OUT:-$here/build}

[ -f "$deb" ] || { echo "$0: no package at $deb" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "$0: needs debootstrap (apt-get install debootstrap)" >&2; exit 2; }

if [ ! -x "$tree/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase bookworm "$tree" "$mirror"
  cat >"$tree/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
fi
cp /etc/resolv.conf "$tree/etc/resolv.conf"
mountpoint -q "$tree/proc" || mount -t proc proc "$tree/proc"
trap 'umount "$tree/proc" 2>/dev/null || true' EXIT

# The help page's script, as the page shows it.
/usr/bin/python3 - "$here/resources/help/Vardane/python.html" >"$tree/tmp/study.py" <<'EOF'
import html, re, sys
page = open(sys.argv[1], encoding="utf-8").read()
print(html.unescape(re.search(r'<pre class="script">(.*?)</pre>', page, re.S).group(1)))
EOF
cp "$deb" "$tree/tmp/kestrix.deb"

chroot "$tree" /bin/sh -eu <<'EOF'
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
apt-get update -q
apt-get install -y -q --reinstall /tmp/kestrix.deb
apt-get install -y -q --no-install-recommends python3-matplotlib
echo "== kestrix-cli"
kestrix-cli calc --format text | head -n 5
echo "== kestrix, off screen"
QT_QPA_PLATFORM=offscreen kestrix --screenshot /tmp/window.png
test -s /tmp/window.png
echo "== the module"
cd /tmp
python3 -c 'import kestrix, sys; print(kestrix.__file__); print(kestrix.calc(toa=48).case["Wsa"])'
echo "== the help page's script"
python3 /tmp/study.py
test -s /tmp/supply-moisture.png
echo "== purge"
# Purged, the package leaves nothing: no file or folder of it outside the
# users' homes (where the programs keep their settings) and this script's
# /tmp, and `import kestrix` fails as for a module never installed.
apt-get purge -y -q kestrix
left=$(find / -xdev \( -path /proc -o -path /tmp -o -path /root -o -path /home \) -prune \
       -o -name '*kestrix*' -print)
if [ -n "$left" ]; then
  echo "left after apt-get purge kestrix:" >&2
  echo "$left" >&2
  exit 1
fi
if python3 -c 'import kestrix' 2>/dev/null; then
  echo "import kestrix still succeeds after apt-get purge kestrix" >&2
  exit 1
fi
EOF
mkdir -p "$out"
cp "$tree/tmp/supply-moisture.png" "$out/clean-install-supply-moisture.png"
echo "$0: the package installs and works on a clean Debian 12 tree ($tree);" \
     "the script's plot is $out/clean-install-supply-moisture.png"
