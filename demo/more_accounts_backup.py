"""Account rows whose texts hold a comma, a double quote, a backslash and a line break, so a backup and restore
of the account tables shows that every character comes back."""


def add(emit, demo):
    emit("account", ["id", "name", "charname", "status", "lsaccount_id", "time_creation", "suspendeduntil",
                     "ban_reason", "suspend_reason"],
         [(4, "odd_one", "Quillon", 0, None, 1700300000, "2025-01-31 23:59:00",
           'Said "hi, all" in\nOOC', "path C:\\EQ\\bad, then\r\nmore")])
    emit("guilds", ["id", "name", "leader", "motd"], [(2, 'The "Comma, Inc."', 4, "Line one\nline two \\ end")])
