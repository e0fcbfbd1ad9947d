"""Sends COUNT requests for a 20 KB picture back to back on one connection and reads none of the
replies; once the service has stopped growing, reads its resident memory and whether it closed
the connection, then leaves. Prints "rss_before rss_held rss_after closed": megabytes before,
while the connection was held and after it had gone, and 1 when the service closed it.

    unread_replies.py PORT PID [COUNT=20000]
"""
import select
import socket
import sys
import time

from service_memory import resident_megabytes

PORT, PID = int(sys.argv[1]), int(sys.argv[2])
COUNT = int(sys.argv[3]) if len(sys.argv) > 3 else 20000
REQUEST = b"GET /images/activity/4001.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
BATCH = 100
SETTLED_SECONDS = 1.0
LONGEST_WAIT_SECONDS = 60


def closed_by_service(connection):
    poller = select.poll()
    poller.register(connection, select.POLLHUP | select.POLLERR)
    return bool(poller.poll(0))


before = resident_megabytes(PID)
connection = socket.socket()
# A client that reads nothing: what the kernel would take for it is kept small.
connection.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
connection.connect(("127.0.0.1", PORT))
try:
    for sent in range(0, COUNT, BATCH):
        connection.sendall(REQUEST * min(BATCH, COUNT - sent))
except OSError:
    pass
held = resident_megabytes(PID)
last_change = time.monotonic()
deadline = last_change + LONGEST_WAIT_SECONDS
while time.monotonic() - last_change < SETTLED_SECONDS and time.monotonic() < deadline:
    time.sleep(0.2)
    now = resident_megabytes(PID)
    if now > held:
        held, last_change = now, time.monotonic()
closed = closed_by_service(connection)
connection.close()
time.sleep(2)
print("%d %d %d %d" % (before, held, resident_megabytes(PID), closed))
