"""Fills the upload store in one of two ways while a bystander checks the health and logs in as the
demo user (service_watch.py), then has a newcomer (127.0.0.9) upload a 1 MB picture:
- "two-addresses": 127.0.0.2 and then 127.0.0.3 upload 1 MiB pictures under paths nothing refers
  to, each until the service refuses one (at most 80);
- "avatar-churn": the demo user, signed in from 127.0.0.4, uploads a 1 MiB picture and makes it
  its avatar, 80 times over (a service that kept every former avatar would need 80 MiB).
Prints "stored asked newcomer_status" and the bystander's figures: the uploads stored (and, for
the avatar, made the avatar) of those asked, and the newcomer's HTTP status.

    store_crowd.py PORT PID two-addresses|avatar-churn
"""
import json
import sys
import time
import urllib.parse

from client_requests import accepted, form_request, jpeg, login, request, upload
from service_watch import ServiceWatch

PORT, PID, MODE = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
COUNT = 80
PICTURE_BYTES = 1024 * 1024
run = int(time.time())


def fill(source):
    for index in range(COUNT):
        if upload(PORT, source, jpeg(PICTURE_BYTES, source + str(index)),
                  "/comments/crowd%d-%s-%d.png" % (run, source, index)) != 200:
            return index
    return COUNT


def change_avatar(source, token, path):
    form = urllib.parse.urlencode({"access_token": token, "avatar": path})
    return accepted(request(PORT, source, form_request(b"modifyUserAvatar", form)))


def churn(source):
    reply = login(PORT, source)
    token = json.loads(reply[reply.find(b"\r\n\r\n") + 4:])["access_token"]
    changed = 0
    for index in range(COUNT):
        path = "/uavatar/churn%d-%d.png" % (run, index)
        changed += (upload(PORT, source, jpeg(PICTURE_BYTES, index), path) == 200 and
                    change_avatar(source, token, path))
    return changed


with ServiceWatch(PORT, PID) as watch:
    if MODE == "avatar-churn":
        stored, asked = churn("127.0.0.4"), COUNT
    else:
        stored, asked = fill("127.0.0.2") + fill("127.0.0.3"), 2 * COUNT
    newcomer = upload(PORT, "127.0.0.9", jpeg(1024 * 1024, "newcomer"), "/uavatar/newcomer%d.png" % run)
print(stored, asked, newcomer, watch.figures())
