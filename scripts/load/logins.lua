-- Logins for load-test.sh. With the arguments USERS THREADS: the load-test users that
-- load-test.sh adds to the fixtures ("137" and eight digits, all with the password "load-test"),
-- taken in turn so that each has about one login in flight: every login checks a password and
-- succeeds, and no phone comes near its limit of wrong ones. With the argument "new": phones no
-- account has, a new one each request ("136" and eight digits), so that every login checks a
-- password against the decoy and counts one wrong password for its phone.
local threads = 0

function setup(thread)
    thread:set("id", threads)
    threads = threads + 1
end

function init(args)
    newPhones = args[1] == "new"
    users = tonumber(args[1])
    threads = tonumber(args[2])
    sent = 0
end

function request()
    sent = sent + 1
    local body
    if newPhones then
        body = string.format("phone=136%08d&password=flood", (id * 10000000 + sent) % 100000000)
    else
        body = string.format("phone=137%08d&password=load-test", (id * math.floor(users / threads) + sent - 1) % users)
    end
    return wrk.format("POST", "/custom/v1/user/login",
                      { ["Content-Type"] = "application/x-www-form-urlencoded" }, body)
end
