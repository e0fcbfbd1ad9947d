"""Many small holders of the bodies on their way: HOLDERS addresses (127.0.0.30 on) each declare an
8 MiB upload, send 1.6 MiB of it up front and then a little over 4 KB a second, opening again as soon
as the service closes one. Once they hold their bodies, newcomers (127.0.0.200 on) upload
PHOTOS photos of 3 MB one after the other, each tried again 0.2 s after a refusal for up to 10 s,
while a bystander checks the health and logs in as the demo user (service_watch.py). Prints
"stored asked median_seconds max_seconds" and the bystander's figures: the photos stored, and the
seconds from a photo's first try until it was stored (10 for one that was not).

    small_holders.py PORT PID [HOLDERS=40] [PHOTOS=9]
"""
import sys
import threading
import time

from client_requests import jpeg, keep_upload_on_its_way, upload
from service_watch import ServiceWatch

PORT, PID = int(sys.argv[1]), int(sys.argv[2])
HOLDERS = int(sys.argv[3]) if len(sys.argv) > 3 else 40
PHOTOS = int(sys.argv[4]) if len(sys.argv) > 4 else 9
HELD_BYTES = 1677722
PHOTO_BYTES = 3 * 1000 * 1000
TRY_SECONDS = 10
stopping = threading.Event()


def seconds_to_store(index):
    started = time.monotonic()
    while time.monotonic() - started < TRY_SECONDS:
        if upload(PORT, "127.0.0.%d" % (200 + index), jpeg(PHOTO_BYTES, index),
                  "/comments/past%d-%d.jpg" % (started, index)) == 200:
            return time.monotonic() - started
        time.sleep(0.2)
    return TRY_SECONDS


holders = [threading.Thread(target=keep_upload_on_its_way,
                            args=(PORT, "127.0.0.%d" % (30 + index), stopping, HELD_BYTES, 0.1, 450, 0.1), daemon=True)
           for index in range(HOLDERS)]
for holder in holders:
    holder.start()
time.sleep(3)
with ServiceWatch(PORT, PID) as watch:
    seconds = sorted(seconds_to_store(index) for index in range(PHOTOS))
stopping.set()
print(sum(s < TRY_SECONDS for s in seconds), PHOTOS, "%.1f" % seconds[len(seconds) // 2], "%.1f" % seconds[-1],
      watch.figures())
