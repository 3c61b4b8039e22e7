#!/usr/bin/python3
"""A phone's calendar app on the same CalDAV calendar, for the sync tests.

usage: phone.py URL USER PASSWORD CALENDAR COMMAND [ARGS...]
  list                         one line an event: UID, start (YYYY-MM-DDTHH:MM), summary
  add UID START SUMMARY        a one-time event of an hour, START as YYYYMMDDTHHMMSS (floating)
  rename UID SUMMARY
  move UID START
  delete UID
  show UID                     the event as the server keeps it
"""
import sys

import caldav
import icalendar


def calendar(url, user, password, name):
    client = caldav.DAVClient(url=url, username=user, password=password)
    for cal in client.principal().calendars():
        if cal.name == name:
            return cal
    sys.exit("no calendar named " + name)


def vevent(event):
    return icalendar.Calendar.from_ical(event.data).walk("VEVENT")[0]


def change(cal, uid, key, value):
    event = cal.event_by_uid(uid)
    parsed = icalendar.Calendar.from_ical(event.data)
    component = parsed.walk("VEVENT")[0]
    del component[key]
    component.add(key, value)
    event.data = parsed.to_ical().decode()
    event.save()


def main():
    url, user, password, name, command, *args = sys.argv[1:]
    cal = calendar(url, user, password, name)
    if command == "list":
        lines = []
        for event in cal.events():
            c = vevent(event)
            start = c.decoded("dtstart")
            lines.append("%s\t%s\t%s" % (c.get("uid"), start.strftime("%Y-%m-%dT%H:%M"), c.get("summary")))
        print("\n".join(sorted(lines)))
    elif command == "add":
        uid, start, summary = args
        cal.save_event(
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\n"
            "UID:%s\r\nDTSTAMP:20250101T000000Z\r\nDTSTART:%s\r\nSUMMARY:%s\r\n"
            "END:VEVENT\r\nEND:VCALENDAR\r\n" % (uid, start, summary))
    elif command == "rename":
        change(cal, args[0], "summary", args[1])
    elif command == "move":
        uid, start = args
        import datetime
        change(cal, uid, "dtstart", datetime.datetime.strptime(start, "%Y%m%dT%H%M%S"))
    elif command == "show":
        print(cal.event_by_uid(args[0]).data)
    elif command == "delete":
        cal.event_by_uid(args[0]).delete()
    else:
        sys.exit("unknown command " + command)


main()
