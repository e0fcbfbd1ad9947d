#!/usr/bin/env bash
# Load figures of the demo service on loopback, bounded in time:
#   1. requests per second of the version check at CONNECTIONS concurrent clients;
#   2. the time a health request takes while CONNECTIONS clients log in (as LOGIN_USERS users
#      added to a copy of the fixtures, so that every login checks a password);
#   3. the time a health request takes while IDLE_CONNECTIONS connections sit idle (as many as
#      can be opened in a minute);
#   4. the time a health request takes while uploads of 1 MiB of empty-headed form parts are sent,
#      one after the other, for UPLOAD_SECONDS (an upload that is still being read then is waited for);
#   5. the service's resident memory before and after OVERSIZED_REQUESTS requests whose "phone" is a
#      new 60 KB string each (half code checks, half logins);
#   6. the demo user's login time while FLOOD_CONNECTIONS connections log in with new phones: the
#      time until the demo user is logged in, trying again 0.1 s after a refusal (a minute at most).
#      The flood comes from 127.0.0.1 and the demo user from 127.0.0.2, as a flood and a user come
#      from different addresses;
#   7. the service's resident memory before, while UNFINISHED_UPLOADS connections from as many
#      addresses each hold an 8 MiB upload short of its last byte, and after they have gone,
#      UPLOAD_ROUNDS times over, with the slowest health check meanwhile;
#   8. the health checks a new client gets answered while all the connections the service takes
#      are held, in equal shares by 2 and by 4 addresses, by heads sent a byte every half
#      second, for TRICKLE_SECONDS;
#   9. the service's resident memory before, while one connection sends UNREAD_REQUESTS requests for
#      a 20 KB picture back to back and reads none of the replies, and after it has gone, and
#      whether the service closed that connection;
#  10. a phone's code checks locked by wrong guesses, then LOCKOUT_OTHERS wrong code checks of other
#      phones without a token: the locked phone's status afterwards (10022 while it stays locked),
#      the seconds the flood took and how many of it were refused as busy (10503);
#  11. the service's resident memory before, while REPEATED_LENGTH_UPLOADS connections from one
#      address hold 8 MiB uploads whose heads declare the length twice (8 MiB, then 10 bytes), and
#      after they have gone, and how many were refused at their head (unfinished_uploads.py);
#  12. how many of ten avatar uploads and ten logins another client gets through while one address
#      holds eight 8 MiB upload bodies on their way at a little over 4 KB a second, for
#      HELD_SECONDS (held_bodies.py), and
#  13. while it sends them up front but for 100 bytes and then a byte every 25 seconds;
#  14. the uploads one address stores under paths nothing refers to until it is refused, and
#      whether another client's upload is stored then (store_share.py);
#  15. after CODE_CHECKS wrong code checks from one address (ten for each phone), whether a
#      newcomer's right code is accepted (10000), the seconds the flood took and how many of it were
#      refused for its address (10024) and as busy (10503) (code_check_flood.py);
#  16. requests per second of 60 KB forms (large-forms.lua) at 100 and at CONNECTIONS connections,
#      and the health request times meanwhile.
# The phases from 17 on each have a bystander from an address of its own check the health and log
# in as the demo user a few times a second (service_watch.py), and read the service's memory:
#  17. while two addresses keep 300 login heads each declaring a 64 KB form, and four upload heads
#      each declaring 8 MiB, on their way without a body byte, for HEADS_SECONDS
#      (bodiless_heads.py);
#  18. a newcomer's upload once two addresses have stored all they may under paths nothing refers
#      to, and once the demo user has made 80 uploads its avatar in turn (store_crowd.py);
#  19. after SPREAD_CHECKS wrong code checks, ten from each of SPREAD_CHECKS / 10 addresses for a
#      phone of their own, whether a newcomer's right code is accepted (10000) and the first
#      phone is still locked (10022) (code_check_flood.py);
#  20. the memory 5 s after a burst of 60 KB forms at 600 connections and 8 MiB uploads, with
#      a kept-alive login every 0.9 s after it, and again without (burst_memory.py);
#  21. the demo user's review with three 3 MB photos, sent REVIEW_WAIT seconds after they were
#      stored, once one address has made 8 MB pictures its eight accounts' avatars, and
#  22. while ten addresses upload 1 MiB pictures nothing uses, over and over: the photos stored,
#      those still there when the review is sent, and the review's status (review_photos.py);
#  23. nine 3 MB photos from newcomers while forty addresses each hold 1.6 MiB of an upload on its
#      way: those stored, and the seconds each took, tried again after a refusal (small_holders.py);
#  24. the memory while twenty addresses each send an 8 MiB upload at the same moment, three times
#      over, and how many of the uploads were read and how many refused (upload_burst.py).
# With a second binary (an older build) it measures that one too, in the same run, and prints
# the new figures against it.
#
#   scripts/load-test.sh [SERVICE_BINARY [BASELINE_BINARY]]
#
#   QUELLARY_BUILD_DIR   build folder holding the service (default: build)
#   CONNECTIONS          concurrent clients (default: 1000)
#   IDLE_CONNECTIONS     idle connections of phase 3 (default: 20000, at most what one process may open)
#   LOGIN_USERS          users who log in (default: 1000)
#   PHASE_SECONDS        length of phases 1, 2 and 6 (default: 10)
#   UPLOAD_SECONDS       length of phase 4 (default: 5)
#   OVERSIZED_REQUESTS   requests of phase 5 (default: 4000)
#   FLOOD_CONNECTIONS    clients of phase 6 (default: 4200)
#   UNFINISHED_UPLOADS   connections of phase 7 (default: 40)
#   UPLOAD_ROUNDS        rounds of phase 7 (default: 3)
#   TRICKLE_SECONDS      length of phase 8 (default: 15)
#   UNREAD_REQUESTS      requests of phase 9 (default: 20000)
#   LOCKOUT_OTHERS       other phones of phase 10 (default: 52000)
#   REPEATED_LENGTH_UPLOADS  connections of phase 11 (default: 60)
#   HELD_SECONDS         length of phases 12 and 13 (default: 60)
#   CODE_CHECKS          wrong code checks of phase 15 (default: 500000)
#   HEADS_SECONDS        length of phase 17 (default: 30)
#   SPREAD_CHECKS        wrong code checks of phase 19 (default: 501000)
#   BURST_SECONDS        length of each burst of phase 20 (default: 5)
#   REVIEW_WAIT          seconds between the photos and the review of phases 21 and 22 (default: 5)
#   PORT                 loopback port (default: 18090)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${QUELLARY_BUILD_DIR:-$root/build}"
service="${1:-$build/demo-service/quellary-demo-service}"
baseline="${2:-}"
connections="${CONNECTIONS:-1000}"
idle="${IDLE_CONNECTIONS:-20000}"
seconds="${PHASE_SECONDS:-10}"
users="${LOGIN_USERS:-1000}"
upload_seconds="${UPLOAD_SECONDS:-5}"
oversized="${OVERSIZED_REQUESTS:-4000}"
flood="${FLOOD_CONNECTIONS:-4200}"
unfinished="${UNFINISHED_UPLOADS:-40}"
upload_rounds="${UPLOAD_ROUNDS:-3}"
trickle_seconds="${TRICKLE_SECONDS:-15}"
unread_requests="${UNREAD_REQUESTS:-20000}"
lockout_others="${LOCKOUT_OTHERS:-52000}"
repeated_length_uploads="${REPEATED_LENGTH_UPLOADS:-60}"
held_seconds="${HELD_SECONDS:-60}"
code_checks="${CODE_CHECKS:-500000}"
heads_seconds="${HEADS_SECONDS:-30}"
spread_checks="${SPREAD_CHECKS:-501000}"
burst_seconds="${BURST_SECONDS:-5}"
review_wait="${REVIEW_WAIT:-5}"
# What the service takes at most, as it holds below its open-file limit, which it raises as far as allowed.
capacity=$(($(ulimit -Hn) - 64 < 4096 ? $(ulimit -Hn) - 64 : 4096))
threads=4
port="${PORT:-18090}"
origin="http://127.0.0.1:$port"
for tool in wrk curl; do
    command -v "$tool" >/dev/null || { echo "load-test.sh: $tool is missing (scripts/install-packages.sh)" >&2; exit 1; }
done
[ -x "$service" ] || { echo "load-test.sh: no $service; build the 'quellary-demo-service' target first" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quellary-load.XXXXXX")
pid=""
stop_service() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        pid=""
    fi
}
trap 'stop_service; rm -rf "$work"' EXIT

# The fixtures plus the load-test users, "137" and eight digits, password "load-test".
cp -r "$root/demo-service/data" "$work/data"
/usr/bin/python3 - "$work/data/users.json" "$users" <<'PYTHON'
import hashlib, json, os, sys
path, count = sys.argv[1], int(sys.argv[2])
salt = os.urandom(16)
digest = hashlib.pbkdf2_hmac("sha256", b"load-test", salt, 10000, 32)
with open(path, encoding="utf-8") as file:
    fixtures = json.load(file)
for index in range(count):
    fixtures["users"].append({"userid": 20000 + index, "phone": "137%08d" % index, "name": "load %d" % index,
                              "password_salt": salt.hex(), "password_hash": digest.hex()})
with open(path, "w", encoding="utf-8") as file:
    json.dump(fixtures, file, ensure_ascii=False)
PYTHON

start_service() {
    "$1" --port "$port" --data "$work/data" >"$work/service.log" 2>&1 &
    pid=$!
    for _ in $(seq 1 100); do
        [ "$(curl -s -o /dev/null -w '%{http_code}' "$origin/health")" != 000 ] && return 0
        sleep 0.1
    done
    echo "load-test.sh: $1 did not start; see its log:" >&2
    cat "$work/service.log" >&2
    exit 1
}

# Health request times in milliseconds, one a line, while the process lives, at least once; a
# pause between them.
health_times_while() {
    local first=1
    while [ "$first" = 1 ] || kill -0 "$1" 2>/dev/null; do
        first=0
        curl -s -o /dev/null --max-time 60 -w '%{time_total}\n' "$origin/health" | awk '{ printf "%.1f\n", $1 * 1000 }'
        sleep 0.2
    done
}

# "median max" of numbers on standard input.
median_max() {
    sort -n | awk '{ v[NR] = $1 } END { printf "%.1f %.1f\n", v[int((NR + 1) / 2)], v[NR] }'
}

resident_megabytes() {
    awk '/^VmRSS:/ { printf "%.0f", $2 / 1024 }' "/proc/$1/status"
}

# Prints "health_median health_max upload_median" for phase 4.
measure_empty_parts_upload() {
    start_service "$1"
    /usr/bin/python3 -c 'import sys; sys.stdout.buffer.write(b"--B\r\n\r\n" * 131072 + b"--B--\r\n")' \
        >"$work/empty-parts"
    local until=$((SECONDS + upload_seconds))
    (
        while [ "$SECONDS" -lt "$until" ]; do
            curl -s -o /dev/null --max-time 120 -H 'Expect:' -H 'Content-Type: multipart/form-data; boundary=B' \
                --data-binary @"$work/empty-parts" -w '%{time_total}\n' "$origin/storage/quellary" |
                awk '{ printf "%.1f\n", $1 * 1000 }'
        done >"$work/upload-times"
    ) &
    local uploads_pid=$!
    sleep 0.1
    local health
    health=$(health_times_while "$uploads_pid" | median_max)
    wait "$uploads_pid"
    stop_service
    echo "$health $(median_max <"$work/upload-times" | cut -d' ' -f1)"
}

# Prints "rss_before rss_after answered" (megabytes) for phase 5.
measure_oversized_phones() {
    start_service "$1"
    local before answered
    before=$(resident_megabytes "$pid")
    answered=$(/usr/bin/python3 "$root/scripts/load/oversized_phones.py" "$port" "$oversized")
    sleep 1
    echo "$before $(resident_megabytes "$pid") $answered"
    stop_service
}

# Milliseconds until the demo user is logged in, and the refusals met on the way (a "busy" reply
# or a failed connection, each tried again 0.1 s later), one line a try, for tries that start
# before the given time of $SECONDS (at most five).
demo_login_times_until() {
    for _ in 1 2 3 4 5; do
        [ "$SECONDS" -lt "$1" ] || break
        local start=$EPOCHREALTIME refused=0 reply
        while :; do
            reply=$(curl -s --max-time 120 --interface 127.0.0.2 -d 'phone=13800138000&password=demo123456' \
                "$origin/custom/v1/user/login" || true)
            case "$reply" in
            *'"status":10000'*) break ;;
            *) refused=$((refused + 1)); sleep 0.1 ;;
            esac
            awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { exit !(e - s > 60) }' && break
        done
        awk -v s="$start" -v e="$EPOCHREALTIME" -v r="$refused" 'BEGIN { printf "%.1f %d\n", (e - s) * 1000, r }'
        sleep 0.5
    done
}

# Prints "login_median login_max refusals tries" for phase 6.
measure_login_flood() {
    start_service "$1"
    local flood_end=$((SECONDS + seconds))
    wrk -t"$threads" -c"$flood" -d"${seconds}s" --timeout 120s -s "$root/scripts/load/logins.lua" \
        "$origin" -- new >"$work/flood.txt" &
    local wrk_pid=$!
    sleep 2
    demo_login_times_until "$flood_end" >"$work/demo-logins"
    wait "$wrk_pid"
    stop_service
    echo "$(cut -d' ' -f1 "$work/demo-logins" | median_max)" \
        "$(awk '{ busy += $2 } END { print busy + 0, NR }' "$work/demo-logins")"
}

# Prints "rss_before rss_held_max rss_after health_max refused" for phase 7.
measure_unfinished_uploads() {
    start_service "$1"
    /usr/bin/python3 "$root/scripts/load/unfinished_uploads.py" "$port" "$pid" "$unfinished" "$upload_rounds"
    stop_service
}

# Prints "served_2 asked_2 served_4 asked_4" for phase 8.
measure_address_trickle() {
    local addresses
    for addresses in 2 4; do
        start_service "$1"
        /usr/bin/python3 "$root/scripts/load/address_trickle.py" "$port" "$capacity" "$addresses" "$trickle_seconds"
        stop_service
    done | tr '\n' ' '
}

# Prints "rss_before rss_held rss_after closed" for phase 9.
measure_unread_replies() {
    start_service "$1"
    /usr/bin/python3 "$root/scripts/load/unread_replies.py" "$port" "$pid" "$unread_requests"
    stop_service
}

# Prints "locked_status seconds busy" for phase 10.
measure_lockout_flush() {
    start_service "$1"
    /usr/bin/python3 "$root/scripts/load/lockout_flush.py" "$port" "$lockout_others"
    stop_service
}

# Prints "rss_before rss_held rss_after health_max refused" for phase 11.
measure_repeated_length() {
    start_service "$1"
    /usr/bin/python3 "$root/scripts/load/unfinished_uploads.py" "$port" "$pid" "$repeated_length_uploads" 1 \
        repeated-length
    stop_service
}

# Prints "stored asked logged_in asked" for phase 12 (paced) or 13 (front).
measure_held_bodies() {
    start_service "$1"
    /usr/bin/python3 "$root/scripts/load/held_bodies.py" "$port" "$2" "$held_seconds"
    stop_service
}

# Prints "stored refused_status other_status" for phase 14.
measure_store_share() {
    start_service "$1"
    /usr/bin/python3 "$root/scripts/load/store_share.py" "$port"
    stop_service
}

# Prints "newcomer_status seconds client_limited busy" for phase 15.
measure_code_check_flood() {
    start_service "$1"
    /usr/bin/python3 "$root/scripts/load/code_check_flood.py" "$port" "$work/service.log" "$code_checks"
    stop_service
}

# Prints "rps health_median health_max" for each of 100 and $connections connections, phase 16.
measure_large_forms() {
    start_service "$1"
    local clients
    for clients in 100 "$connections"; do
        wrk -t"$threads" -c"$clients" -d"${seconds}s" --timeout 60s -s "$root/scripts/load/large-forms.lua" \
            "$origin" >"$work/forms.txt" &
        local wrk_pid=$!
        sleep 2
        local health
        health=$(health_times_while "$wrk_pid" | median_max)
        wait "$wrk_pid"
        echo -n "$(requests_per_second "$work/forms.txt") $health "
    done
    stop_service
}

# Prints "logins_done logins healths_done healths health_max start_mb most_mb" for phase 17.
measure_bodiless_heads() {
    start_service "$1"
    /usr/bin/python3 "$root/scripts/load/bodiless_heads.py" "$port" "$pid" "$heads_seconds"
    stop_service
}

# Prints "stored asked newcomer_status" and the bystander's figures for each way of phase 18.
measure_store_crowd() {
    local way
    for way in two-addresses avatar-churn; do
        start_service "$1"
        /usr/bin/python3 "$root/scripts/load/store_crowd.py" "$port" "$pid" "$way"
        stop_service
    done | tr '\n' ' '
}

# Prints "newcomer_status seconds client_limited busy first_phone_status" and the bystander's
# figures for phase 19.
measure_spread_code_checks() {
    start_service "$1"
    /usr/bin/python3 "$root/scripts/load/code_check_flood.py" "$port" "$work/service.log" "$spread_checks" spread "$pid"
    stop_service
}

# Prints "start_mb most_mb light_mb quiet_mb" and the bystander's figures for phase 20.
measure_burst_memory() {
    start_service "$1"
    /usr/bin/python3 "$root/scripts/load/burst_memory.py" "$port" "$pid" "$burst_seconds"
    stop_service
}

# Prints "avatars photos_stored photos_kept review_status" and the bystander's figures for each
# way of phases 21 and 22.
measure_review_photos() {
    local way
    for way in one-address ten-addresses; do
        start_service "$1"
        /usr/bin/python3 "$root/scripts/load/review_photos.py" "$port" "$pid" "$way" "$review_wait"
        stop_service
    done | tr '\n' ' '
}

# Prints "stored asked median_seconds max_seconds" and the bystander's figures for phase 23.
measure_small_holders() {
    start_service "$1"
    /usr/bin/python3 "$root/scripts/load/small_holders.py" "$port" "$pid"
    stop_service
}

# Prints "start_mb most_mb after_mb read refused" and the bystander's figures for phase 24.
measure_upload_burst() {
    start_service "$1"
    /usr/bin/python3 "$root/scripts/load/upload_burst.py" "$port" "$pid"
    stop_service
}

requests_per_second() {
    sed -n 's/^Requests\/sec: *\([0-9.]*\)/\1/p' "$1"
}

# Prints "version_rps health_median health_max logins_rps idle_median idle_max" for one binary.
measure() {
    start_service "$1"
    wrk -t"$threads" -c"$connections" -d"${seconds}s" --timeout 10s -s "$root/scripts/load/version-check.lua" \
        "$origin" >"$work/version.txt"
    local version_rps
    version_rps=$(requests_per_second "$work/version.txt")

    wrk -t"$threads" -c"$connections" -d"${seconds}s" --timeout 60s -s "$root/scripts/load/logins.lua" \
        "$origin" -- "$users" "$threads" >"$work/logins.txt" &
    local wrk_pid=$!
    sleep 2
    local health
    health=$(health_times_while "$wrk_pid" | median_max)
    wait "$wrk_pid"
    local logins_rps
    logins_rps=$(requests_per_second "$work/logins.txt")
    stop_service

    start_service "$1"
    local idle_health
    idle_health=$(/usr/bin/python3 - "$port" "$idle" <<'PYTHON'
import resource, socket, subprocess, sys, time
port, count = int(sys.argv[1]), int(sys.argv[2])
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
held = []
deadline = time.monotonic() + 60
for _ in range(min(count, hard - 64)):
    if time.monotonic() > deadline:
        break
    try:
        held.append(socket.create_connection(("127.0.0.1", port), timeout=2))
    except OSError:
        break
times = []
for _ in range(5):
    start = time.monotonic()
    result = subprocess.run(["curl", "-s", "-o", "/dev/null", "--max-time", "10", "-w", "%{http_code}",
                             "http://127.0.0.1:%d/health" % port], capture_output=True, text=True)
    times.append((time.monotonic() - start) * 1000 if result.stdout not in ("", "000") else 10000.0)
    time.sleep(0.2)
times.sort()
print("%.1f %.1f %d" % (times[2], times[-1], len(held)))
PYTHON
)
    stop_service
    echo "$version_rps $health $logins_rps $idle_health $(measure_empty_parts_upload "$1")" \
        "$(measure_oversized_phones "$1") $(measure_login_flood "$1")" \
        "$(measure_unfinished_uploads "$1") $(measure_address_trickle "$1")" \
        "$(measure_unread_replies "$1") $(measure_lockout_flush "$1")" \
        "$(measure_repeated_length "$1") $(measure_held_bodies "$1" paced) $(measure_held_bodies "$1" front)" \
        "$(measure_store_share "$1") $(measure_code_check_flood "$1") $(measure_large_forms "$1")" \
        "$(measure_bodiless_heads "$1") $(measure_store_crowd "$1") $(measure_spread_code_checks "$1")" \
        "$(measure_burst_memory "$1") $(measure_review_photos "$1") $(measure_small_holders "$1")" \
        "$(measure_upload_burst "$1")"
}

# The bystander's figures from the given index of the figures that follow it.
bystander() {
    local at=$1
    shift
    local f=("$@")
    echo "demo logins ${f[at]}/${f[at + 1]}, health ${f[at + 2]}/${f[at + 3]} (at most ${f[at + 4]} ms)," \
         "memory ${f[at + 5]} MB at the start, at most ${f[at + 6]} MB"
}

report() {
    local name=$1 figures=($2)
    echo "$name"
    echo "  version check, $connections clients:        ${figures[0]} requests/s"
    echo "  health during $connections clients' logins: median ${figures[1]} ms, max ${figures[2]} ms" \
         "(logins answered: ${figures[3]}/s)"
    echo "  health with ${figures[6]} idle connections:  median ${figures[4]} ms, max ${figures[5]} ms"
    echo "  health during 1 MiB empty-parts uploads:  median ${figures[7]} ms, max ${figures[8]} ms" \
         "(an upload takes ${figures[9]} ms)"
    echo "  memory after $oversized oversized phones:  ${figures[10]} MB before, ${figures[11]} MB after" \
         "(${figures[12]} answered)"
    echo "  demo login during $flood clients' logins: median ${figures[13]} ms, max ${figures[14]} ms" \
         "(${figures[15]} refusals met in ${figures[16]} logins)"
    echo "  memory with $unfinished unfinished 8 MiB uploads: ${figures[17]} MB before, at most ${figures[18]} MB" \
         "held, ${figures[19]} MB after $upload_rounds rounds (health at most ${figures[20]} ms," \
         "${figures[21]} refused a round at most)"
    echo "  new client while 2 / 4 addresses trickle heads on all $capacity connections:" \
         "${figures[22]}/${figures[23]} and ${figures[24]}/${figures[25]} health checks served"
    echo "  memory with $unread_requests replies left unread on one connection: ${figures[26]} MB before," \
         "${figures[27]} MB held, ${figures[28]} MB after (closed by the service: ${figures[29]})"
    echo "  locked phone after $lockout_others other phones' code checks: status ${figures[30]}" \
         "(10022: still locked; ${figures[31]} s, ${figures[32]} refused as busy)"
    echo "  memory with $repeated_length_uploads uploads of a repeated length from one address: ${figures[33]} MB" \
         "before, ${figures[34]} MB held, ${figures[35]} MB after (health at most ${figures[36]} ms," \
         "${figures[37]} refused at the head)"
    echo "  another client while one address holds bodies at 4 KB/s: ${figures[38]}/${figures[39]} uploads," \
         "${figures[40]}/${figures[41]} logins"
    echo "  another client while one address holds bodies sent up front: ${figures[42]}/${figures[43]} uploads," \
         "${figures[44]}/${figures[45]} logins"
    echo "  one address's unused uploads: ${figures[46]} stored until ${figures[47]}; another client's upload:" \
         "${figures[48]}"
    echo "  newcomer's code after $code_checks wrong code checks from one address: status ${figures[49]}" \
         "(${figures[50]} s, ${figures[51]} refused for the address, ${figures[52]} as busy)"
    echo "  60 KB forms: ${figures[53]} requests/s at 100 connections (health median ${figures[54]} ms," \
         "max ${figures[55]} ms), ${figures[56]}/s at $connections (health median ${figures[57]} ms, max ${figures[58]} ms)"
    echo "  while two addresses hold bodiless heads: $(bystander 59 "${figures[@]}")"
    echo "  two addresses' unused uploads: ${figures[66]}/${figures[67]} stored; a newcomer's upload: ${figures[68]};" \
         "$(bystander 69 "${figures[@]}")"
    echo "  the demo user's avatar changed ${figures[76]}/${figures[77]} times; a newcomer's upload: ${figures[78]};" \
         "$(bystander 79 "${figures[@]}")"
    echo "  newcomer's code after $spread_checks wrong code checks from $((spread_checks / 10)) addresses: status" \
         "${figures[86]} (${figures[87]} s, ${figures[88]} refused for an address, ${figures[89]} as busy); the" \
         "first phone: ${figures[90]} (10022: still locked); $(bystander 91 "${figures[@]}")"
    echo "  memory after bursts: ${figures[98]} MB at the start, at most ${figures[99]} MB, ${figures[100]} MB 5 s after" \
         "one with light traffic after it, ${figures[101]} MB 5 s after one without; $(bystander 102 "${figures[@]}")"
    echo "  review photos after one address's ${figures[109]} avatars: ${figures[110]}/3 stored, ${figures[111]} kept," \
         "review status ${figures[112]}; $(bystander 113 "${figures[@]}")"
    echo "  review photos while ten addresses upload: ${figures[121]}/3 stored, ${figures[122]} kept, review status" \
         "${figures[123]} (0: not sent, a photo was refused); $(bystander 124 "${figures[@]}")"
    echo "  photos past 40 small holders: ${figures[131]}/${figures[132]} stored, median ${figures[133]} s," \
         "at most ${figures[134]} s; $(bystander 135 "${figures[@]}")"
    echo "  memory with 20 addresses' 8 MiB uploads at once: ${figures[142]} MB at the start, at most ${figures[143]} MB," \
         "${figures[144]} MB after (${figures[145]} read, ${figures[146]} refused); $(bystander 147 "${figures[@]}")"
}

new=$(measure "$service")
report "$service" "$new"
if [ -n "$baseline" ]; then
    old=$(measure "$baseline")
    report "$baseline (baseline)" "$old"
    read -r -a n <<<"$new"
    read -r -a o <<<"$old"
    echo "new against baseline"
    awk -v n="${n[0]}" -v o="${o[0]}" 'BEGIN { printf "  version check requests/s:       %.2f x\n", n / o }'
    awk -v n="${n[1]}" -v o="${o[1]}" 'BEGIN { printf "  health median during logins:    %.3f x (%.0f times faster)\n", n / o, o / n }'
    awk -v n="${n[4]}" -v o="${o[4]}" 'BEGIN { printf "  health median with idle conns:  %.3f x\n", n / o }'
    awk -v n="${n[8]}" -v o="${o[8]}" 'BEGIN { printf "  health max during uploads:      %.1f ms against %.1f ms\n", n, o }'
    awk -v n="${n[11]}" -v o="${o[11]}" 'BEGIN { printf "  memory after oversized phones:  %d MB against %d MB\n", n, o }'
    awk -v n="${n[13]}" -v o="${o[13]}" 'BEGIN { printf "  demo login during the flood:    %.1f ms against %.1f ms (median)\n", n, o }'
    awk -v n="${n[18]}" -v o="${o[18]}" -v nb="${n[17]}" -v ob="${o[17]}" \
        'BEGIN { printf "  growth with unfinished uploads: %d MB against %d MB (%.2f x)\n", n - nb, o - ob, (n - nb) / (o - ob) }'
    awk -v n="${n[19]}" -v o="${o[19]}" 'BEGIN { printf "  memory after unfinished uploads: %d MB against %d MB\n", n, o }'
    awk -v n="${n[27]}" -v o="${o[27]}" -v nb="${n[26]}" -v ob="${o[26]}" \
        'BEGIN { printf "  growth with unread replies:     %d MB against %d MB\n", n - nb, o - ob }'
    echo "  locked phone after the flood:    status ${n[30]} against ${o[30]}"
    awk -v n="${n[34]}" -v o="${o[34]}" -v nb="${n[33]}" -v ob="${o[33]}" \
        'BEGIN { printf "  growth with repeated lengths:   %d MB against %d MB\n", n - nb, o - ob }'
    echo "  uploads and logins while held:  ${n[38]}+${n[40]} against ${o[38]}+${o[40]} (4 KB/s)," \
        "${n[42]}+${n[44]} against ${o[42]}+${o[44]} (up front)"
    echo "  another client's upload:        ${n[48]} against ${o[48]} after one address filled its part"
    echo "  newcomer's code:                status ${n[49]} against ${o[49]}"
    awk -v n="${n[56]}" -v o="${o[56]}" -v n1="${n[53]}" -v o1="${o[53]}" -v c="$connections" \
        'BEGIN { printf "  60 KB forms, 100 over %d connections: %.2f x against %.2f x\n", c, n1 / n, o1 / o }'
    awk -v n="${n[57]}" -v o="${o[57]}" 'BEGIN { printf "  health median during them:      %.1f ms against %.1f ms\n", n, o }'
    echo "  demo logins during bodiless heads: ${n[59]}/${n[60]} against ${o[59]}/${o[60]}"
    echo "  newcomer's upload:              ${n[68]} against ${o[68]} (two addresses filled the store)," \
        "${n[78]} against ${o[78]} (avatar after avatar)"
    echo "  newcomer's code (spread checks): status ${n[86]} against ${o[86]}"
    echo "  memory 5 s after a burst:       ${n[100]} MB against ${o[100]} MB with light traffic," \
        "${n[101]} MB against ${o[101]} MB without (at the start ${n[98]} and ${o[98]} MB)"
    echo "  memory at most in a burst:      ${n[99]} MB against ${o[99]} MB; 20 addresses' uploads at once:" \
        "${n[143]} MB against ${o[143]} MB"
    echo "  review photos kept:             ${n[111]}/${n[110]} against ${o[111]}/${o[110]} (one address's avatars)," \
        "${n[122]}/${n[121]} against ${o[122]}/${o[121]} (ten addresses); review status ${n[112]} and ${n[123]}" \
        "against ${o[112]} and ${o[123]}"
    echo "  photos past 40 small holders:   ${n[131]}/${n[132]} within ${n[134]} s against ${o[131]}/${o[132]} within ${o[134]} s"
fi
