"""Locks one phone's code checks with wrong guesses, then sends a wrong code check for each of
OTHERS other phones (no token needed), on a few keep-alive connections, and checks the locked
phone again. Prints three figures: the locked phone's status after the flood (10022 while it is
still locked), the seconds the flood took, and how many of the flood were refused as busy (10503).

    lockout_flush.py PORT [OTHERS]
"""
import http.client
import json
import sys
import threading
import time

PORT = int(sys.argv[1])
OTHERS = int(sys.argv[2]) if len(sys.argv) > 2 else 52000
CONNECTIONS = 16
LOCKED_PHONE = "13912345678"
WRONG_GUESSES = 10
busy = [0] * CONNECTIONS


def check_code(connection, phone):
    body = "phone=%s&code=000000" % phone
    connection.request("POST", "/custom/v1/user/validMsgCode", body,
                       {"Content-Type": "application/x-www-form-urlencoded"})
    return json.loads(connection.getresponse().read()).get("status")


def flood(worker):
    connection = http.client.HTTPConnection("127.0.0.1", PORT, timeout=120)
    for index in range(worker, OTHERS, CONNECTIONS):
        try:
            if check_code(connection, "15%09d" % index) == 10503:
                busy[worker] += 1
        except (OSError, http.client.HTTPException, ValueError):
            connection.close()
            connection = http.client.HTTPConnection("127.0.0.1", PORT, timeout=120)


first = http.client.HTTPConnection("127.0.0.1", PORT, timeout=120)
for _ in range(WRONG_GUESSES):
    check_code(first, LOCKED_PHONE)
first.close()

started = time.monotonic()
workers = [threading.Thread(target=flood, args=(worker,)) for worker in range(CONNECTIONS)]
for worker in workers:
    worker.start()
for worker in workers:
    worker.join()
seconds = time.monotonic() - started

last = http.client.HTTPConnection("127.0.0.1", PORT, timeout=120)
print(check_code(last, LOCKED_PHONE), "%.1f" % seconds, sum(busy))
