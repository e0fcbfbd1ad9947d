-- The app's version check, as every launch sends it.
wrk.method = "POST"
wrk.path = "/custom/v1/common/getAppUpdate"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
wrk.body = "os_type=1&os_version=1.0.0"
