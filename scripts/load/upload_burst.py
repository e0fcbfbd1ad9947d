"""The service's memory while ADDRESSES addresses (127.0.0.100 on) each send an 8 MiB upload at the
same moment (without a policy, so that they are read and refused, and the store keeps nothing),
ROUNDS times over, while a bystander checks the health and logs in as the demo user
(service_watch.py). Prints "start_mb most_mb after_mb read refused" and the bystander's figures:
megabytes at the start, at most, and 5 s after the last round, and the uploads the service read
(answered 400) and those it refused on their way (503).

    upload_burst.py PORT PID [ADDRESSES=20] [ROUNDS=3]
"""
import sys
import threading
import time

from client_requests import request, status_of, unsigned_form, upload_head
from service_memory import resident_megabytes
from service_watch import ServiceWatch

PORT, PID = int(sys.argv[1]), int(sys.argv[2])
ADDRESSES = int(sys.argv[3]) if len(sys.argv) > 3 else 20
ROUNDS = int(sys.argv[4]) if len(sys.argv) > 4 else 3
AFTER_SECONDS = 5
FORM = unsigned_form(8 * 1024 * 1024)
statuses = []


def send(source, start):
    start.wait()
    statuses.append(status_of(request(PORT, source, upload_head(len(FORM)) + FORM, 60)))


def burst():
    start = threading.Barrier(ADDRESSES)
    senders = [threading.Thread(target=send, args=("127.0.0.%d" % (100 + index), start)) for index in range(ADDRESSES)]
    for sender in senders:
        sender.start()
    most = 0
    while any(sender.is_alive() for sender in senders):
        most = max(most, resident_megabytes(PID))
        time.sleep(0.02)
    return most


start_mb = resident_megabytes(PID)
with ServiceWatch(PORT, PID) as watch:
    most = max(burst() for _ in range(ROUNDS))
    time.sleep(AFTER_SECONDS)
    after = resident_megabytes(PID)
print(start_mb, max(most, watch.most_megabytes), after, statuses.count(400), statuses.count(503), watch.figures())
