#!/usr/bin/env bash
# The message a failed write shows, read off the terminal while its tone sounds (the
# headless run in fault_injection.sh sees only the tones: the message is gone by the end).
# The failing_io library makes every write under the workspace fail.
#   fault_messages.sh VELDMARK_BINARY DEMO_DIR [FAILING_IO_LIBRARY]
BIN_ARG=$(realpath "${1:?usage: $0 VELDMARK_BINARY DEMO_DIR [FAILING_IO_LIBRARY]}")
SHIM=$(realpath "${3:-$(dirname "$BIN_ARG")/libveldmark_failing_io.so}")
[ -f "$SHIM" ] || { echo "FAIL: $SHIM is not built"; exit 1; }
LAUNCH=$(mktemp "${TMPDIR:-/tmp}/veldmark-launch.XXXXXX")
FAULTS=$LAUNCH.faults
cat >"$LAUNCH" <<EOF2
#!/bin/sh
export ASAN_OPTIONS="verify_asan_link_order=0"
exec env FAILIO_DIR="\$PWD" \$(cat '$FAULTS') LD_PRELOAD='$SHIM' '$BIN_ARG'
EOF2
chmod +x "$LAUNCH"
source "$(dirname "$0")/tmux_lib.bash"
e2e_setup "$LAUNCH" "$2"
trap 'rm -f "$LAUNCH" "$FAULTS"; e2e_cleanup' EXIT

# faults | keys (tmux names, one argument each) | the message
cases=(
  "FAILIO_WRITE_BYTES=1|Down Enter GAUSS.VLM Enter Up Enter LINEAR.VLM Enter Y|Cannot save LINEAR.VLM : disk full"
  "FAILIO_WRITE_CALL=1 FAILIO_ERRNO=EIO|Left Up Enter|Cannot save MOLVIRA.CFG : input/output error"
  "FAILIO_RENAME_CALL=1|Right Right Right Right Right Enter LINEAR.VLM Enter Enter Y|Cannot write XXX.VLM : disk full"
)
for row in "${cases[@]}"; do
  IFS='|' read -r faults keys message <<<"$row"
  echo "$faults" >"$FAULTS"
  e2e_start 80 25
  wait_for "Options"
  for key in $keys; do
    tm send-keys -t e2e "$key"
    sleep 0.05
  done
  wait_for "$message"
  # A fresh server for the next case: a new client can reach the old one while it dies.
  tm kill-server
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$SOCK"
  SOCK="$SOCK-next"
done
echo "PASS"
