"""One address (127.0.0.2) uploads 2.4 MB pictures under paths nothing refers to until the
service refuses one (at most COUNT); then another client (127.0.0.3) uploads a 1 MB avatar.
Prints "stored refused_status other_status": the first address's stored uploads, the HTTP status
that ended them, and the other client's.

    store_share.py PORT [COUNT=40]
"""
import sys
import time

from client_requests import jpeg, upload

PORT = int(sys.argv[1])
COUNT = int(sys.argv[2]) if len(sys.argv) > 2 else 40
run = int(time.time())
stored, status = 0, 0
for index in range(COUNT):
    status = upload(PORT, "127.0.0.2", jpeg(2400 * 1024, index), "/comments/fill%d-%d.png" % (run, index))
    if status != 200:
        break
    stored += 1
print(stored, status, upload(PORT, "127.0.0.3", jpeg(1024 * 1024, "other"), "/uavatar/other%d.png" % run))
