#!/usr/bin/env bash
# A private PulseAudio server with one null sink, for the tests that listen to the program.
#
#   pulse-server.sh start DIR   (re)creates DIR and starts pulseaudio there
#   pulse-server.sh stop DIR    stops the pulseaudio that "start" recorded; DIR stays for inspection
#
# Clients reach the server with PULSE_SERVER=unix:DIR/pulse.sock; it has no other socket and
# asks for no authentication. What is played goes to the sink "tivorel_test"; record it from
# "tivorel_test.monitor". The server's home and runtime folders are inside DIR, so it never
# meets the user's own sound server. The log is DIR/pulseaudio.log.
set -euo pipefail

readonly marker=.tivorel-pulse-server
readonly sink=tivorel_test
readonly start_timeout_s=30
readonly stop_timeout_s=15

server_name=pulse-server
# shellcheck source=tests/private_server.sh
source "$(dirname "$0")/../private_server.sh"

usage() {
    echo "usage: $0 start|stop DIR" >&2
    exit 2
}

stop_server() {
    stop_recorded_process "$1/pulseaudio.pid" "$1/server.pa" "$stop_timeout_s"
}

write_config() {
    local dir=$1
    cat >"$dir/server.pa" <<EOT
load-module module-native-protocol-unix socket=$dir/pulse.sock auth-anonymous=1
load-module module-null-sink sink_name=$sink
set-default-sink $sink
EOT
}

launch_pulseaudio() {
    local dir=$1
    mkdir -p "$dir/home" "$dir/runtime"
    chmod 700 "$dir/runtime"
    # No stdio is shared with the caller, or CTest would wait for the server to close it.
    (
        HOME=$dir/home XDG_RUNTIME_DIR=$dir/runtime XDG_CONFIG_HOME=$dir/home/.config \
            setsid pulseaudio -n -F "$dir/server.pa" --daemonize=no --exit-idle-time=-1 \
            --log-target=stderr </dev/null >>"$dir/pulseaudio.log" 2>&1 &
        echo $! >"$dir/pulseaudio.pid"
    )
}

wait_until_ready() {
    local dir=$1 pid tenths=$((start_timeout_s * 10))
    pid=$(cat "$dir/pulseaudio.pid")
    until pactl list short sinks 2>/dev/null | grep -q "^[0-9]*[[:space:]]$sink[[:space:]]"; do
        if ! is_alive "$pid"; then
            tail -n 20 "$dir/pulseaudio.log" >&2 || true
            die "pulseaudio ended while starting"
        fi
        ((tenths-- > 0)) || die "pulseaudio does not answer on $PULSE_SERVER"
        sleep 0.1
    done
}

start() {
    local dir=$1
    check_socket_path "$dir/pulse.sock"
    stop_server "$dir"
    fresh_dir "$dir"
    write_config "$dir"
    launch_pulseaudio "$dir"
    export PULSE_SERVER=unix:$dir/pulse.sock
    wait_until_ready "$dir"
    echo "PULSE_SERVER=$PULSE_SERVER"
    echo "record with: parec -d $sink.monitor"
}

run_server_command "$@"
