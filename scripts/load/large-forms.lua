-- The version check as a form of 60 KB, under the 64 KB form limit: what a client sends with a
-- long field.
wrk.method = "POST"
wrk.path = "/custom/v1/common/getAppUpdate"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
wrk.body = "os_type=1&os_version=1.0.0&note=" .. string.rep("a", 60 * 1024 - 32)
