"""Holds upload bodies on their way from one address (127.0.0.2): HOLDERS connections each declare
an 8 MiB upload and then send it either paced, a little over 4 KB a second ("paced"), or all of it
up front but for 100 bytes and then a byte every 25 seconds ("front"), opening again a second
after the service closes one. Meanwhile another client (127.0.0.3) uploads an avatar and logs in
as the demo user ten times over SECONDS. Prints "uploads_stored uploads_asked logins_done
logins_asked".

    held_bodies.py PORT paced|front SECONDS [HOLDERS=8]
"""
import sys
import threading
import time

from client_requests import accepted, jpeg, keep_upload_on_its_way, login, upload

PORT, MODE, SECONDS = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
HOLDERS = int(sys.argv[4]) if len(sys.argv) > 4 else 8
BODY_BYTES = 8 * 1024 * 1024
TRIES = 10
AVATAR = jpeg(200 * 1024, "avatar")
stopping = threading.Event()


def hold():
    if MODE == "front":
        keep_upload_on_its_way(PORT, "127.0.0.2", stopping, BODY_BYTES - 100, 25, 1, 1)
    else:
        keep_upload_on_its_way(PORT, "127.0.0.2", stopping, 0, 0.1, 450, 1)


holders = [threading.Thread(target=hold, daemon=True) for _ in range(HOLDERS)]
for holder in holders:
    holder.start()
time.sleep(2)
stored = logged_in = 0
for attempt in range(TRIES):
    started = time.monotonic()
    stored += upload(PORT, "127.0.0.3", AVATAR, "/uavatar/held%d-%d.png" % (attempt, int(time.time()))) == 200
    logged_in += accepted(login(PORT, "127.0.0.3"))
    time.sleep(max(0.0, SECONDS / TRIES - (time.monotonic() - started)))
stopping.set()
print(stored, TRIES, logged_in, TRIES)
