#!/usr/bin/env bash
# What a failing disk leaves behind. The program runs headless with the failing_io library
# preloaded (it makes write/fsync/rename/link fail on demand, only under one folder), and
# after every fault the old file must still be there byte for byte, or the whole new one,
# never a cut-short one; the failure must be reported with the 300 Hz tone; and no
# temporary file may be left over. Then a kill -9 in the middle of a large conversion, and
# a read-only folder (a read-only bind mount: the tests run as root, where permission bits
# do not stop a write).
#   fault_injection.sh VELDMARK_BINARY DEMO_DIR [FAILING_IO_LIBRARY]
set -euo pipefail
export LC_ALL=C
# A sanitizer build wants its runtime first among the libraries; the preloaded one is first.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

BIN=$(realpath "${1:?usage: $0 VELDMARK_BINARY DEMO_DIR [FAILING_IO_LIBRARY]}")
DEMO=$(realpath "${2:?usage: $0 VELDMARK_BINARY DEMO_DIR [FAILING_IO_LIBRARY]}")
[ -x "$BIN" ] || { echo "FAIL: $BIN is not built"; exit 1; }
SHIM=${3:-$(dirname "$BIN")/libveldmark_failing_io.so}
[ -f "$SHIM" ] || { echo "FAIL: $SHIM is not built"; exit 1; }
SHIM=$(realpath "$SHIM")
WORK=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/veldmark-fault.XXXXXX")")
KILLED=""
cleanup() {
  [ -n "$KILLED" ] && kill -9 "$KILLED" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

failures=0
CASE=""
fail() {
  echo "FAIL [$CASE]: $*"
  failures=$((failures + 1))
}

RUN="$WORK/run"
DATA="$RUN/data"
TONES="$WORK/tones"
fresh() {
  rm -rf "$RUN" "$TONES"
  mkdir "$RUN"
  cp -R "$DEMO/." "$RUN/"
  chmod -R u+w "$RUN"
}

# run KEYS [VAR=VALUE...]: the program on KEYS with the faults named, in the workspace.
run() {
  local keys=$1
  shift
  (cd "$RUN" && env FAILIO_DIR="$RUN" "$@" LD_PRELOAD="$SHIM" \
    "$BIN" --headless --keys "$keys" --tones "$TONES") || fail "exit status $?"
}

had_tone() { [ -f "$TONES" ] && grep -q "^$1 " "$TONES"; }
expect_failure_tone() { had_tone 300 || fail "no 300 Hz tone (tones: $(tr '\n' ' ' <"$TONES" 2>/dev/null))"; }
expect_no_failure_tone() { ! had_tone 300 || fail "unexpected 300 Hz tone"; }
same_bytes() { cmp -s "$1" "$2" || fail "$(basename "$2") is not $3"; }
no_temporaries() {
  local left
  left=$(find "$@" -maxdepth 1 -name '.*' ! -name . | tr '\n' ' ')
  [ -z "$left" ] || fail "temporary files left: $left"
}

# --- File > Save over an existing file ---------------------------------------------------
# GAUSS.VLM is loaded and saved as LINEAR.VLM (Replace: Y). An older LINEAR.BAK is there,
# which the save removes before it keeps the current LINEAR.VLM as the backup.
SAVE_KEYS="{Down}{Enter}GAUSS.VLM{Enter}{Up}{Enter}LINEAR.VLM{Enter}Y"
# what LINEAR.VLM is after | what LINEAR.BAK is after | faults. A link failing with EIO
# stands for a file system without links: the backup is then a copy, written first.
save_cases=(
  "new|old|"
  "old|old|FAILIO_WRITE_BYTES=100"
  "old|old|FAILIO_WRITE_CALL=1 FAILIO_ERRNO=EIO"
  "old|old|FAILIO_FSYNC_CALL=1 FAILIO_ERRNO=EIO"
  "old|old|FAILIO_RENAME_CALL=1"
  "old|none|FAILIO_LINK_CALL=1"
  "new|old|FAILIO_LINK_CALL=1 FAILIO_ERRNO=EIO"
  "old|none|FAILIO_LINK_CALL=1 FAILIO_ERRNO=EIO FAILIO_WRITE_BYTES=10"
  "old|old|FAILIO_LINK_CALL=1 FAILIO_ERRNO=EIO FAILIO_WRITE_CALL=2"
)
for row in "${save_cases[@]}"; do
  IFS='|' read -r want_vlm want_bak faults <<<"$row"
  CASE="save ${faults:-no fault}"
  fresh
  printf 'older backup\r\n' >"$DATA/LINEAR.BAK"
  cp "$DATA/LINEAR.VLM" "$WORK/old.vlm"
  # shellcheck disable=SC2086 # the faults are separate assignments
  run "$SAVE_KEYS" $faults
  if [ "$want_vlm" = new ]; then
    same_bytes "$DEMO/data/GAUSS.VLM" "$DATA/LINEAR.VLM" "the whole new file"
    expect_no_failure_tone
  else
    same_bytes "$WORK/old.vlm" "$DATA/LINEAR.VLM" "the old file"
    expect_failure_tone
  fi
  if [ "$want_bak" = old ]; then
    same_bytes "$WORK/old.vlm" "$DATA/LINEAR.BAK" "the old file"
  elif [ -e "$DATA/LINEAR.BAK" ]; then
    fail "LINEAR.BAK left after the backup failed: $(head -c 40 "$DATA/LINEAR.BAK")"
  fi
  no_temporaries "$DATA"
done

# --- Options > Save conf. ----------------------------------------------------------------
CONF_KEYS="{Left}{Up}{Enter}"
conf_cases=(
  ""
  "FAILIO_WRITE_BYTES=100"
  "FAILIO_WRITE_CALL=1 FAILIO_ERRNO=EIO"
  "FAILIO_FSYNC_CALL=1 FAILIO_ERRNO=EIO"
  "FAILIO_RENAME_CALL=1"
)
for faults in "${conf_cases[@]}"; do
  CASE="save conf. ${faults:-no fault}"
  fresh
  inode=$(stat -c %i "$RUN/MOLVIRA.CFG")
  # shellcheck disable=SC2086
  run "$CONF_KEYS" $faults
  same_bytes "$DEMO/MOLVIRA.CFG" "$RUN/MOLVIRA.CFG" "the old file"
  if [ -z "$faults" ]; then
    # A new file took the name: the save really happened.
    [ "$(stat -c %i "$RUN/MOLVIRA.CFG")" != "$inode" ] || fail "MOLVIRA.CFG was not written"
    expect_no_failure_tone
  else
    [ "$(stat -c %i "$RUN/MOLVIRA.CFG")" = "$inode" ] || fail "MOLVIRA.CFG was replaced"
    expect_failure_tone
  fi
  no_temporaries "$RUN" "$DATA"
done

# --- Convert > Import over an existing output ---------------------------------------------
IMPORT_KEYS="{Right}{Right}{Right}{Right}{Right}{Enter}pts.txt{Enter}{Enter}"
# pts.txt holds LINES lines "i 3i"; the output is pts.VLM, "MOLVIRA" and the same points.
make_input() {
  awk -v n="$1" 'BEGIN { for (i = 1; i <= n; i++) printf "%d %d\n", i % 10000, (3 * i) % 30000 }' >"$DATA/pts.txt"
  awk -v n="$1" 'BEGIN { printf "MOLVIRA\r\n"; for (i = 1; i <= n; i++) printf "%d %d\r\n", i % 10000, (3 * i) % 30000 }' >"$WORK/pts.want"
}
# lines of input | faults (the large input needs several writes: the writer buffers 1 MB)
import_cases=(
  "20|"
  "20|FAILIO_WRITE_BYTES=30"
  "20|FAILIO_WRITE_CALL=1 FAILIO_ERRNO=EIO"
  "20|FAILIO_FSYNC_CALL=1 FAILIO_ERRNO=EIO"
  "20|FAILIO_RENAME_CALL=1"
  "300000|FAILIO_WRITE_BYTES=1500000"
  "300000|FAILIO_WRITE_CALL=2 FAILIO_ERRNO=EIO"
)
for row in "${import_cases[@]}"; do
  IFS='|' read -r lines faults <<<"$row"
  CASE="import $lines lines ${faults:-no fault}"
  fresh
  make_input "$lines"
  printf 'MOLVIRA\r\n1 1\r\n' >"$DATA/pts.VLM"
  cp "$DATA/pts.VLM" "$WORK/old.vlm"
  # shellcheck disable=SC2086
  run "$IMPORT_KEYS" $faults
  if [ -z "$faults" ]; then
    same_bytes "$WORK/pts.want" "$DATA/pts.VLM" "the whole new file"
    expect_no_failure_tone
  else
    same_bytes "$WORK/old.vlm" "$DATA/pts.VLM" "the old file"
    expect_failure_tone
  fi
  no_temporaries "$DATA"
done

# --- kill -9 in the middle of a large conversion -------------------------------------------
# Two ways: stopped by the library at a known point of the writing (2 MB in), and killed
# without it as soon as the temporary file shows, whatever it is doing then. Either way the
# output is the old file or the whole new one; a temporary file may stay behind.
kill_during_import() {
  local how=$1 pid i
  fresh
  make_input 1500000
  printf 'MOLVIRA\r\n1 1\r\n' >"$DATA/pts.VLM"
  cp "$DATA/pts.VLM" "$WORK/old.vlm"
  rm -f "$WORK/stalled"
  if [ "$how" = stalled ]; then
    (cd "$RUN" && exec env FAILIO_DIR="$RUN" FAILIO_STALL_BYTES=2000000 FAILIO_STALL_MARK="$WORK/stalled" \
      LD_PRELOAD="$SHIM" "$BIN" --headless --keys "$IMPORT_KEYS") &
  else
    (cd "$RUN" && exec "$BIN" --headless --keys "$IMPORT_KEYS") &
  fi
  pid=$!
  KILLED=$pid
  for ((i = 0; i < 20000; i++)); do
    if [ "$how" = stalled ]; then [ -e "$WORK/stalled" ] && break
    else compgen -G "$DATA/.pts.VLM.*" >/dev/null && break; fi
    kill -0 "$pid" 2>/dev/null || break
    [ "$how" = stalled ] && sleep 0.01
  done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  KILLED=""
  if [ "$how" = stalled ] && [ ! -e "$WORK/stalled" ]; then
    fail "the conversion never reached 2 MB"
  fi
  if cmp -s "$WORK/old.vlm" "$DATA/pts.VLM"; then
    echo "  [$CASE] old output kept"
  elif cmp -s "$WORK/pts.want" "$DATA/pts.VLM"; then
    [ "$how" = stalled ] && fail "finished although stopped"
    echo "  [$CASE] the conversion finished before the kill: whole new output"
  else
    fail "pts.VLM is neither the old nor the whole new file ($(stat -c %s "$DATA/pts.VLM") bytes)"
  fi
}
CASE="kill -9 at 2 MB"
kill_during_import stalled
CASE="kill -9 while writing"
kill_during_import timed

# --- a read-only folder ---------------------------------------------------------------------
# run_ro DIR KEYS: the program with DIR mounted read-only (a private mount namespace).
run_ro() {
  local dir=$1 keys=$2
  # The cd comes after the mount: a folder entered before it stays the writable one.
  unshare -m sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && cd "$2" && shift 2 && exec "$@"' \
    sh "$dir" "$RUN" "$BIN" --headless --keys "$keys" --tones "$TONES" || fail "exit status $?"
}
probe="$WORK/probe"
mkdir -p "$probe"
if unshare -m sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && ! touch "$1/x"' sh "$probe" 2>/dev/null; then
  CASE="read-only: save over"
  fresh
  run_ro "$DATA" "$SAVE_KEYS"
  same_bytes "$DEMO/data/LINEAR.VLM" "$DATA/LINEAR.VLM" "the old file"
  [ ! -e "$DATA/LINEAR.BAK" ] || fail "LINEAR.BAK made in a read-only folder"
  expect_failure_tone

  CASE="read-only: save as new"
  fresh
  run_ro "$DATA" "{Down}{Enter}GAUSS.VLM{Enter}{Up}{Enter}NEW.VLM{Enter}"
  [ ! -e "$DATA/NEW.VLM" ] || fail "NEW.VLM made in a read-only folder"
  expect_failure_tone

  CASE="read-only: save conf."
  fresh
  run_ro "$RUN" "$CONF_KEYS"
  same_bytes "$DEMO/MOLVIRA.CFG" "$RUN/MOLVIRA.CFG" "the old file"
  expect_failure_tone

  CASE="read-only: import"
  fresh
  make_input 20
  run_ro "$DATA" "$IMPORT_KEYS"
  [ ! -e "$DATA/pts.VLM" ] || fail "pts.VLM made in a read-only folder"
  expect_failure_tone
else
  echo "SKIP read-only folder: no read-only bind mount here (unshare -m / mount --bind -o ro refused)"
fi

if [ "$failures" -ne 0 ]; then
  echo "FAIL: $failures check(s)"
  exit 1
fi
echo "PASS"
