# Shared by the scripts that start a private server for the tests (tests/print/cups-server.sh,
# tests/sound/pulse-server.sh): each server lives in a folder of its own, is recorded by the pid
# it was started with, and only that process is ever stopped. Source it after setting
# `server_name` (for messages) and `marker` (the file that marks a folder as the script's own).

die() {
    echo "$server_name: $*" >&2
    exit 1
}

# True while the process lives; a zombie left for an init that does not reap counts as gone.
is_alive() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [[ -n $state && $state != Z* ]]
}

# Guards against a recycled pid: only the process started with `argument` is ours.
was_started_with() {
    local pid=$1 argument=$2
    local arguments
    arguments=$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null) || return 1
    grep -qxF -- "$argument" <<<"$arguments"
}

wait_until_gone() {
    local pid=$1 tenths=$(($2 * 10))
    while is_alive "$pid" && ((tenths-- > 0)); do
        sleep 0.1
    done
    ! is_alive "$pid"
}

# Stops the process whose pid is in `pid_file` if it was started with `argument`: SIGTERM, then
# SIGKILL after `timeout_s` seconds.
stop_recorded_process() {
    local pid_file=$1 argument=$2 timeout_s=$3 pid
    pid=$(cat "$pid_file" 2>/dev/null) || return 0
    if [[ $pid =~ ^[0-9]+$ ]] && is_alive "$pid" && was_started_with "$pid" "$argument"; then
        kill -TERM "$pid" 2>/dev/null || true
        if ! wait_until_gone "$pid" "$timeout_s"; then
            echo "$server_name: process $pid ignored SIGTERM, killing it" >&2
            kill -KILL "$pid" 2>/dev/null || true
            wait_until_gone "$pid" "$timeout_s" || die "process $pid does not end"
        fi
    fi
    rm -f "$pid_file"
}

# Empties `dir` for a new server, refusing a folder that holds files the script did not make.
fresh_dir() {
    local dir=$1
    if [[ -d $dir && ! -e $dir/$marker && -n $(ls -A "$dir") ]]; then
        die "$dir holds files this script did not make; refusing to wipe it"
    fi
    rm -rf "$dir"
    mkdir -p "$dir"
    touch "$dir/$marker"
}

# sun_path holds 108 bytes with the terminating zero.
check_socket_path() {
    (($(printf %s "$1" | wc -c) <= 107)) || die "$1 is too long for a socket path"
}

# The command line both server scripts take: start|stop DIR, calling the script's own `start` and
# `stop_server`.
run_server_command() {
    [[ $# -eq 2 && -n $2 ]] || usage
    local dir
    dir=$(realpath -m -- "$2")
    [[ $dir != / ]] || die "refusing to use /"
    case $1 in
    start) start "$dir" ;;
    stop) stop_server "$dir" ;;
    *) usage ;;
    esac
}
