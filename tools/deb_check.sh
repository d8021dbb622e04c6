#!/bin/bash
# Proves the game's .deb installs and runs on a fresh Debian 12 machine, not only on the one
# that built it (where every library is already present and the build folder hides a missing
# asset path). A manual check: it needs root and the Debian mirror, so it is no part of
# `make test`.
#
# usage: sudo tools/deb_check.sh PACKAGE.deb CHROOT_DIR [MIRROR]
#   PACKAGE.deb  e.g. build/tessel_1.0.0_amd64.deb from `make package`
#   CHROOT_DIR   an empty or missing folder (outside the repo): a minimal bookworm root is made
#                there with debootstrap. A root left by an earlier run is reused, but libraries
#                it installed then stay, so give an empty folder for a clean proof.
#   MIRROR       default http://deb.debian.org/debian
#
# Inside the root it:
#   1. apt-get installs the .deb, so apt resolves its Depends (nothing else is added first);
#   2. checks Installed-Size stays under 5 MB, no library is missing (ldd), the menu entry
#      and icons sit where freedesktop looks, and the copyright, changelog, manual page and
#      AppStream metadata are there;
#   3. runs the game headless as a plain user from / and from an unrelated folder, with the
#      default store, so the data must be found beside the binary and the store made in $HOME;
#   4. installs Xvfb and runs the .desktop Exec line as it stands in a window for 3 s
#      (stopped with SIGTERM, which must end it cleanly), then once more with a screenshot.
# The screenshots are left in CHROOT_DIR/tmp/deb-check/ to look at. Exit status 0 when every
# check passed; the mounts it made are undone on exit.
set -euo pipefail

usage() {
    sed -n 's/^# usage: //p' "$0" >&2
    exit 2
}
if [ $# -lt 2 ] || [ $# -gt 3 ]; then usage; fi
deb=$(readlink -f "$1")
root=$(readlink -m "$2")
mirror=${3:-http://deb.debian.org/debian}
[ -f "$deb" ] || { echo "deb_check: no such package: $1" >&2; exit 2; }
[ "$(id -u)" = 0 ] || { echo "deb_check: needs root (debootstrap, mount, chroot): run with sudo" >&2; exit 2; }

if ! command -v debootstrap >/dev/null; then
    echo "== installing debootstrap"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
fi

if [ -x "$root/usr/bin/apt-get" ]; then
    echo "== reusing the Debian root in $root (give an empty folder for a clean proof)"
elif [ -d "$root" ] && [ -n "$(ls -A "$root")" ]; then
    echo "deb_check: $root is neither empty nor a Debian root; give an empty or missing folder" >&2
    exit 2
else
    echo "== debootstrap bookworm into $root from $mirror"
    mkdir -p "$root"
    debootstrap --variant=minbase bookworm "$root" "$mirror"
fi

mounted=()
# shellcheck disable=SC2317 # called by the trap
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" || true; done
}
trap cleanup EXIT
mount_into() { # mount_into ARGS... TARGET
    local target=${*: -1}
    if ! mountpoint -q "$target"; then
        mount "$@"
        mounted+=("$target")
    fi
}
mount_into -t proc proc "$root/proc"
mount_into -t sysfs sysfs "$root/sys"
mount_into --bind /dev "$root/dev"
mount_into --bind /dev/pts "$root/dev/pts"
cp /etc/resolv.conf "$root/etc/resolv.conf"

work=$root/tmp/deb-check
rm -rf "$work"
mkdir -p "$work"
cp "$deb" "$work/"
pkg=/tmp/deb-check/$(basename "$deb")

cat >"$work/inside.sh" <<'INSIDE'
#!/bin/bash
# Runs inside the fresh root; $1 is the package path there.
set -u
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
failed=0
check() { # check NAME COMMAND...: runs COMMAND, prints PASS or FAIL
    local name=$1
    shift
    if "$@"; then echo "PASS  $name"; else echo "FAIL  $name"; failed=1; fi
}
apt_install() { # apt_install ARGS...: its log in /tmp/deb-check/apt.log, shown when it fails
    apt-get install -y -q "$@" >>/tmp/deb-check/apt.log 2>&1 || { tail -n 20 /tmp/deb-check/apt.log; return 1; }
}
is_png() { [ -s "$1" ] && [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]; }

echo "== apt-get install $1"
apt-get update -qq
dpkg -s tessel >/dev/null 2>&1 && dpkg --purge tessel >/dev/null
check "apt-get install resolves the Depends" apt_install "$1"
dpkg -s tessel | grep -E '^(Version|Installed-Size|Depends):'

size=$(dpkg-query -W -f='${Installed-Size}' tessel)
check "Installed-Size ${size} KB under 5120 KB" test "$size" -lt 5120
missing=$(ldd /usr/games/tessel | grep 'not found' || true)
[ -z "$missing" ] || echo "$missing"
check "every shared library found" test -z "$missing"
desktop=/usr/share/applications/tessel.desktop
check "menu entry at $desktop" test -f "$desktop"
for size in 16 22 24 32 48 64 128 256 512; do
    size_dir=${size}x${size}
    check "icon at /usr/share/icons/hicolor/$size_dir/apps/tessel.png" \
        test -s "/usr/share/icons/hicolor/$size_dir/apps/tessel.png"
done
for file in /usr/share/doc/tessel/copyright /usr/share/doc/tessel/changelog.gz \
    /usr/share/man/man6/tessel.6.gz /usr/share/metainfo/com.tessel.game.metainfo.xml; do
    check "$file installed" test -s "$file"
done
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
echo "Exec line: $exec_line"

id player >/dev/null 2>&1 || useradd -m player
mkdir -p /tmp/deb-check/elsewhere
chmod 1777 /tmp/deb-check /tmp/deb-check/elsewhere
as_player() { # as_player DIR COMMAND: runs COMMAND from DIR as the plain user
    # A plain user's PATH on Debian, where /usr/games is part of it.
    su player -s /bin/bash -c \
        "cd '$1' && HOME=/home/player PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games $2"
}
for place in root:/ elsewhere:/tmp/deb-check/elsewhere; do
    dir=${place#*:}
    shot=/tmp/deb-check/headless-${place%%:*}.png
    check "headless run from $dir exits 0" as_player "$dir" \
        "tessel --headless --seconds 3 --screenshot $shot"
    check "headless screenshot $shot is a PNG" is_png "$shot"
done
check "store made in the player's home" test -s /home/player/.local/share/Tessel/Tessel/settings.db

echo "== Xvfb"
check "xvfb installs" apt_install --no-install-recommends xvfb xauth
Xvfb :57 -screen 0 1080x1920x24 -nolisten tcp >/tmp/deb-check/xvfb.log 2>&1 &
xvfb_pid=$!
sleep 1
export DISPLAY=:57
as_player / "DISPLAY=:57 timeout --preserve-status 3 $exec_line" 2>/tmp/deb-check/window.err
status=$?
echo "Exec line for 3 s then SIGTERM: exit status $status; stderr:"
sed 's/^/    /' /tmp/deb-check/window.err
check "window run ends cleanly on SIGTERM" test "$status" = 0
check "window run with a screenshot exits 0" as_player /tmp/deb-check/elsewhere \
    "DISPLAY=:57 $exec_line --seconds 3 --screenshot /tmp/deb-check/window.png 2>/dev/null"
check "window screenshot is a PNG" is_png /tmp/deb-check/window.png
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
exit $failed
INSIDE

status=0
chroot "$root" /bin/bash /tmp/deb-check/inside.sh "$pkg" || status=$?
echo "== screenshots to look at:" "$work"/*.png
if [ "$status" = 0 ]; then echo "deb_check: every check passed"; else echo "deb_check: some checks FAILED"; fi
exit "$status"
