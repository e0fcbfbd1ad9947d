"""Sends CHECKS wrong code checks from 127.0.0.2, ten for each of CHECKS / 10 phones, pipelined in
batches on a few connections in as many processes; then a newcomer from 127.0.0.3 asks for a code
for a phone of its own, reads it from the service's log and checks it. Prints "status seconds
client_limited busy": the newcomer's status (10000 when its code was accepted), the seconds the
flood took, and how many of the flood were refused for its address (10024) and as busy (10503).

With "spread", the ten checks of each phone come from an address of their own (127.1.0.0 on), on
a connection of their own, while a bystander checks the health and logs in as the demo user
(service_watch.py); the figures go on with the status of the flood's first phone afterwards
(10022 while it stays locked) and the bystander's.

    code_check_flood.py PORT LOG [CHECKS=500000] [spread PID]
"""
import contextlib
import multiprocessing
import re
import socket
import sys
import time

from client_requests import form_request, replies
from service_watch import ServiceWatch

PORT, LOG = int(sys.argv[1]), sys.argv[2]
CHECKS = int(sys.argv[3]) if len(sys.argv) > 3 else 500000
SPREAD = sys.argv[4:5] == ["spread"]
PROCESSES = 8
# Under the 32 requests a connection may leave waiting for their replies.
BATCH = 30
GUESSES_PER_PHONE = 10
NEWCOMER_PHONE = "13312345678"


def phone_check(check):
    return form_request(b"validMsgCode", "phone=15%09d&code=000000" % (check // GUESSES_PER_PHONE))


def service_status(body):
    status = re.search(rb'"status":(\d+)', body)
    return status.group(1) if status else b""


def tally(counts, bodies):
    for body in bodies:
        status = service_status(body)
        counts[status] = counts.get(status, 0) + 1


def connect(source):
    connection = socket.socket()
    connection.settimeout(120)
    connection.bind((source, 0))
    connection.connect(("127.0.0.1", PORT))
    return connection


def flood(worker):
    counts = {b"10024": 0, b"10503": 0}
    connection, pending = connect("127.0.0.2"), b""
    checks = range(worker, CHECKS, PROCESSES)
    for start in range(0, len(checks), BATCH):
        batch = checks[start:start + BATCH]
        requests = b"".join(phone_check(check) for check in batch)
        try:
            connection.sendall(requests)
            bodies, pending = replies(connection, len(batch), pending)
        except OSError:
            connection.close()
            connection, pending = connect("127.0.0.2"), b""
            continue
        tally(counts, bodies)
    return counts[b"10024"], counts[b"10503"]


def spread_flood(worker):
    """The checks of each phone that falls to WORKER, from an address of the phone's own."""
    counts = {b"10024": 0, b"10503": 0}
    for phone in range(worker, CHECKS // GUESSES_PER_PHONE, PROCESSES):
        first = phone * GUESSES_PER_PHONE
        try:
            connection = connect("127.%d.%d.%d" % (1 + (phone >> 16), (phone >> 8) & 255, phone & 255))
            connection.sendall(b"".join(phone_check(check) for check in range(first, first + GUESSES_PER_PHONE)))
            bodies = replies(connection, GUESSES_PER_PHONE)[0]
            connection.close()
        except OSError:
            continue
        tally(counts, bodies)
    return counts[b"10024"], counts[b"10503"]


def newcomer_status():
    connection = connect("127.0.0.3")
    connection.sendall(form_request(b"getMsgCode", "phone=" + NEWCOMER_PHONE))
    replies(connection, 1)
    time.sleep(0.2)
    with open(LOG, encoding="utf-8", errors="replace") as log:
        codes = re.findall(r"SMS to %s: verification code (\d+)" % NEWCOMER_PHONE, log.read())
    connection.sendall(form_request(b"validMsgCode", "phone=%s&code=%s" % (NEWCOMER_PHONE, codes[-1] if codes else "")))
    body = replies(connection, 1)[0][0]
    connection.close()
    return int(service_status(body))


def first_phone_status():
    connection = connect("127.0.0.4")
    connection.sendall(phone_check(0))
    body = replies(connection, 1)[0][0]
    connection.close()
    return int(service_status(body))


if __name__ == "__main__":
    # The processes are made before the bystander's thread starts.
    with multiprocessing.Pool(PROCESSES) as pool:
        with contextlib.ExitStack() as stack:
            watch = stack.enter_context(ServiceWatch(PORT, int(sys.argv[5]))) if SPREAD else None
            started = time.monotonic()
            counts = pool.map(spread_flood if SPREAD else flood, range(PROCESSES))
            seconds = time.monotonic() - started
            figures = [newcomer_status(), "%.1f" % seconds, sum(c[0] for c in counts), sum(c[1] for c in counts)]
    if SPREAD:
        figures += [first_phone_status(), watch.figures()]
    print(*figures)
