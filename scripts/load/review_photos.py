"""The demo user's review photos while others fill the upload store, with a bystander checking the
health and logging in as the demo user (service_watch.py). The store is filled in one of two ways:
- "one-address": 127.0.0.2 signs in as eight load-test users ("137" and eight digits, password
  "load-test") and makes an 8 MB picture each one's avatar, then sends nothing;
- "ten-addresses": 127.0.0.10 to 127.0.0.19 upload 1 MiB pictures under paths nothing refers to,
  over and over, until the review has been sent.
Then the demo user, from 127.0.0.3, uploads three 3 MB photos at once and, when all three were
stored, waits WAIT seconds and reviews a product waiting for its review with their paths, as the
app does. Prints "avatars photos_stored photos_kept review_status" and the bystander's figures:
the avatars set, the photos answered 200, those of them still served when the review is sent, and
the review's service status (0 when it was not sent, since a photo was refused).

    review_photos.py PORT PID one-address|ten-addresses [WAIT=5]
"""
import sys
import threading
import time
import urllib.parse

from client_requests import body_of, form_request, jpeg, login, request, status_of, upload
from service_watch import ServiceWatch

PORT, PID, MODE = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
WAIT = float(sys.argv[4]) if len(sys.argv) > 4 else 5
ACCOUNTS = 8
AVATAR_BYTES = 8 * 1000 * 1000
PHOTO_BYTES = 3 * 1000 * 1000
FILLER_BYTES = 1024 * 1024
USER = "127.0.0.3"
run = int(time.time())


def token_of(source, phone="13800138000", password="demo123456"):
    return body_of(login(PORT, source, phone, password)).get("access_token", "")


def api(source, group, path, fields):
    return body_of(request(PORT, source, form_request(path, urllib.parse.urlencode(fields, doseq=True), group)))


def set_avatars(source):
    set_count = 0
    for account in range(ACCOUNTS):
        token = token_of(source, "137%08d" % account, "load-test")
        path = "/uavatar/filler%d-%d.png" % (run, account)
        set_count += (upload(PORT, source, jpeg(AVATAR_BYTES, account), path) == 200 and
                      api(source, b"user", b"modifyUserAvatar", {"access_token": token, "avatar": path})
                      .get("status") == 10000)
    return set_count


def fill(source, stopping):
    index = 0
    while not stopping.is_set():
        upload(PORT, source, jpeg(FILLER_BYTES, source + str(index)), "/comments/filler%d-%s-%d.png" % (run, source, index))
        index += 1


def served(path):
    return status_of(request(PORT, USER, b"GET /storage/quellary" + path.encode() +
                             b" HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")) == 200


def review():
    """Photos stored, photos kept and the review's status."""
    token = token_of(USER)
    waiting = api(USER, b"comment", b"getUncommentList", {"access_token": token}).get("uncomment_list", [])
    paths = ["/comments/photo%d-%d.jpg" % (run, index) for index in range(3)]
    statuses = [0] * len(paths)

    def send(index):
        statuses[index] = upload(PORT, USER, jpeg(PHOTO_BYTES, "photo%d" % index), paths[index])

    senders = [threading.Thread(target=send, args=(index,)) for index in range(len(paths))]
    for sender in senders:
        sender.start()
    for sender in senders:
        sender.join()
    stored = [path for path, status in zip(paths, statuses) if status == 200]
    if len(stored) < len(paths) or not waiting:
        return len(stored), sum(served(path) for path in stored), 0
    time.sleep(WAIT)
    kept = sum(served(path) for path in stored)
    reply = api(USER, b"comment", b"createComment",
                {"access_token": token, "comment_id": waiting[0]["id"], "description_score": 5,
                 "attitude_score": 4, "environment_score": 5, "content": "fresh-and-well-served",
                 "pic_urls[]": stored})
    return len(stored), kept, reply.get("status", 0)


with ServiceWatch(PORT, PID) as watch:
    stopping = threading.Event()
    fillers = []
    avatars = 0
    if MODE == "one-address":
        avatars = set_avatars("127.0.0.2")
    else:
        fillers = [threading.Thread(target=fill, args=("127.0.0.%d" % (10 + index), stopping)) for index in range(10)]
        for filler in fillers:
            filler.start()
        time.sleep(5)
    outcome = review()
    stopping.set()
    for filler in fillers:
        filler.join()
print(avatars, *outcome, watch.figures())
