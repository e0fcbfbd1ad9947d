"""Sends CHECKS wrong code checks from 127.0.0.2, ten for each of CHECKS / 10 phones, pipelined in
batches on a few connections in as many processes; then a newcomer from 127.0.0.3 asks for a code
for a phone of its own, reads it from the service's log and checks it. Prints "status seconds
client_limited busy": the newcomer's status (10000 when its code was accepted), the seconds the
flood took, and how many of the flood were refused for its address (10024) and as busy (10503).

    code_check_flood.py PORT LOG [CHECKS=500000]
"""
import multiprocessing
import re
import socket
import sys
import time

PORT, LOG = int(sys.argv[1]), sys.argv[2]
CHECKS = int(sys.argv[3]) if len(sys.argv) > 3 else 500000
PROCESSES = 8
# Under the 32 requests a connection may leave waiting for their replies.
BATCH = 30
GUESSES_PER_PHONE = 10
NEWCOMER_PHONE = "13312345678"


def form_request(path, form):
    form = form.encode()
    return (b"POST /custom/v1/user/" + path + b" HTTP/1.1\r\nHost: 127.0.0.1\r\n"
            b"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\n\r\n" % len(form) + form)


def connect(source):
    connection = socket.socket()
    connection.settimeout(120)
    connection.bind((source, 0))
    connection.connect(("127.0.0.1", PORT))
    return connection


def replies(connection, count, pending=b""):
    """The bodies of the next COUNT replies on the connection, and what came after them."""
    bodies = []
    while len(bodies) < count:
        head_end = pending.find(b"\r\n\r\n")
        if head_end >= 0:
            length = int(re.search(rb"(?i)content-length: *(\d+)", pending[:head_end]).group(1))
            if len(pending) >= head_end + 4 + length:
                bodies.append(pending[head_end + 4:head_end + 4 + length])
                pending = pending[head_end + 4 + length:]
                continue
        piece = connection.recv(262144)
        if not piece:
            raise OSError("closed")
        pending += piece
    return bodies, pending


def flood(worker):
    counts = {b"10024": 0, b"10503": 0}
    connection, pending = connect("127.0.0.2"), b""
    checks = range(worker, CHECKS, PROCESSES)
    for start in range(0, len(checks), BATCH):
        batch = checks[start:start + BATCH]
        requests = b"".join(form_request(b"validMsgCode", "phone=15%09d&code=000000" % (check // GUESSES_PER_PHONE))
                            for check in batch)
        try:
            connection.sendall(requests)
            bodies, pending = replies(connection, len(batch), pending)
        except OSError:
            connection.close()
            connection, pending = connect("127.0.0.2"), b""
            continue
        for body in bodies:
            status = re.search(rb'"status":(\d+)', body)
            if status and status.group(1) in counts:
                counts[status.group(1)] += 1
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
    return int(re.search(rb'"status":(\d+)', body).group(1))


if __name__ == "__main__":
    started = time.monotonic()
    with multiprocessing.Pool(PROCESSES) as pool:
        counts = pool.map(flood, range(PROCESSES))
    seconds = time.monotonic() - started
    print(newcomer_status(), "%.1f" % seconds, sum(c[0] for c in counts), sum(c[1] for c in counts))
