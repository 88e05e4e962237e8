#!/usr/bin/env bash
# A private CUPS scheduler with one PDF printer, for the tests that print.
#
#   cups-server.sh start DIR   (re)creates DIR, starts cupsd there and makes the cups-pdf queue
#                              "tivorel-pdf" its default printer
#   cups-server.sh stop DIR    stops the cupsd that "start" recorded; DIR stays for inspection
#
# Clients reach the server with CUPS_SERVER=DIR/cups.sock; it listens on no network port.
# Each finished job leaves DIR/pdf/<title>-job_<id>.pdf, where <title> is the job's name (a
# QPrinter's docName) with every ASCII character other than letters, digits, "-", "+" and "."
# turned into "_", leading or trailing "_" and a final extension of up to three characters
# dropped ("視力 測定.pdf" gives "視力_測定-job_3.pdf"). A job without a name gets a title taken
# from its PostScript, which is hard to predict. Logs are in DIR/log.
#
# Runs as root: cupsd needs it, and the cups-pdf backend does nothing without it.
set -euo pipefail

readonly queue=tivorel-pdf
# Written into DIR by "start"; "start" only wipes a DIR that carries it (or an empty one).
readonly marker=.tivorel-cups-server
readonly start_timeout_s=30
readonly stop_timeout_s=15

server_name=cups-server
# shellcheck source=tests/private_server.sh
source "$(dirname "$0")/../private_server.sh"

stop_server() {
    stop_recorded_process "$1/cupsd.pid" "$1/cupsd.conf" "$stop_timeout_s"
}

usage() {
    echo "usage: $0 start|stop DIR" >&2
    exit 2
}

cups_dir() {
    local dir=$1
    fresh_dir "$dir"
    mkdir -p "$dir"/{log,pdf,pdf-spool,pdf-tmp}
    # The backend writes as the job's owner, which need not be root.
    chmod 1777 "$dir/pdf"
}

write_config() {
    local dir=$1
    cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
EOF
    cat >"$dir/cupsd.conf" <<EOF
Listen $dir/cups.sock
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
LogLevel debug
# Only whoever can reach the socket file talks to this server: no authentication.
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
}

# Filters run as lp, so every folder above DIR must let lp through.
check_lp_can_reach() {
    local dir=$1
    if ! setpriv --reuid=lp --regid=lp --clear-groups test -x "$dir"; then
        die "user lp cannot enter $dir (the CUPS filters run as lp); use a build folder outside a private home"
    fi
}

launch_cupsd() {
    local dir=$1
    # cupsd runs in DIR: the queue's PPD names the backend's folders relative to it.
    # No stdio is shared with the caller, or CTest would wait for cupsd to close it.
    (
        cd "$dir"
        setsid cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" \
            </dev/null >>"$dir/log/cupsd.out" 2>&1 &
        echo $! >"$dir/cupsd.pid"
    )
}

wait_until_ready() {
    local dir=$1 pid tenths=$((start_timeout_s * 10))
    pid=$(cat "$dir/cupsd.pid")
    until [[ $(lpstat -r 2>/dev/null) == "scheduler is running" ]]; do
        if ! is_alive "$pid"; then
            tail -n 20 "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
            die "cupsd ended while starting"
        fi
        ((tenths-- > 0)) || die "cupsd does not answer on $CUPS_SERVER"
        sleep 0.1
    done
}

# The backend reads its settings from a file under /etc, then from the queue's PPD. Options
# added to the PPD keep its output, spool, log and temporary files inside DIR (relative to
# cupsd's working folder: a PPD choice holds at most 40 characters) and make the PDF readable.
cups_pdf_options() {
    local option value
    for option in Out:pdf AnonDirName:pdf Spool:pdf-spool GSTmp:pdf-tmp Log:log UserUMask:0022; do
        value=${option#*:}
        option=${option%%:*}
        printf '\n*OpenUI *%s: PickOne\n*Default%s: %s\n*%s %s: ""\n*CloseUI: *%s\n' \
            "$option" "$option" "$value" "$option" "$value" "$option"
    done
}

add_pdf_queue() {
    local dir=$1 model
    model=$(lpinfo -m | awk '$1 ~ /\/CUPS-PDF_opt\.ppd$/ { print $1; exit }')
    [[ -n $model ]] || die "no cups-pdf model found by lpinfo -m (is printer-driver-cups-pdf installed?)"
    lpadmin -p "$queue" -v cups-pdf:/ -m "$model" 2> >(grep -v 'drivers are deprecated' >&2)
    { cat "$dir/ppd/$queue.ppd" && cups_pdf_options; } >"$dir/$queue.ppd"
    # Name the PDF after the job rather than after a title found in the PostScript, and end the
    # name with the job id.
    lpadmin -p "$queue" -E -P "$dir/$queue.ppd" -o TitlePref=1 -o Label=2 \
        2> >(grep -v 'drivers are deprecated' >&2)
    lpadmin -d "$queue"
}

start() {
    local dir=$1
    [[ $(id -u) -eq 0 ]] || die "must run as root"
    check_socket_path "$dir/cups.sock"
    stop_server "$dir"
    cups_dir "$dir"
    check_lp_can_reach "$dir"
    write_config "$dir"
    launch_cupsd "$dir"
    export CUPS_SERVER=$dir/cups.sock
    wait_until_ready "$dir"
    add_pdf_queue "$dir"
    echo "CUPS_SERVER=$CUPS_SERVER"
    lpstat -d
    echo "PDF folder: $dir/pdf"
}

run_server_command "$@"
