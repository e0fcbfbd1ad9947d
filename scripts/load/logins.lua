-- Logins of the load-test users that load-test.sh adds to the fixtures ("137" and eight digits,
-- all with the password "load-test"), taken in turn so that each has about one login in flight:
-- every login checks a password and succeeds, and no phone comes near its limit of wrong ones.
-- Arguments: the number of users and of wrk threads.
local threads = 0

function setup(thread)
    thread:set("id", threads)
    threads = threads + 1
end

function init(args)
    users = tonumber(args[1])
    threads = tonumber(args[2])
    sent = 0
end

function request()
    local user = (id * math.floor(users / threads) + sent) % users
    sent = sent + 1
    local body = string.format("phone=137%08d&password=load-test", user)
    return wrk.format("POST", "/custom/v1/user/login",
                      { ["Content-Type"] = "application/x-www-form-urlencoded" }, body)
end
