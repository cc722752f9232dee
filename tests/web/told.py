# What a screen reader is told of web pages, as the browser tells it over AT-SPI, and as Orca takes
# it: prints, as a JSON string a line, "ready", then "focus ROLE: NAME / DESCRIPTION" for each
# object that takes the focus, read a moment later from what the browser has told (as a screen
# reader, busy with its queue, reads it); "described again: DESCRIPTION" when its description
# differs when asked afresh (Orca asks afresh, and says it again when it changed); and "live
# POLITENESS: TEXT" for each text put into a live region, until stopped.
# Usage: told.py (on the desktop's accessibility bus, which the browser shares)
import json

import pyatspi
from gi.repository import GLib


def say(what):
    print(json.dumps(what), flush=True)


def live(source):
    return dict(a.split(":", 1) for a in source.getAttributes() if ":" in a).get("container-live")


def read_focus(source):
    told = source.description
    say(f"focus {source.getRoleName()}: {source.name} / {told}")
    source.clear_cache()
    if source.description != told:
        say(f"described again: {source.description}")


def on_event(event):
    source = event.source
    if event.type.startswith("object:state-changed:focused") and event.detail1:
        GLib.timeout_add(200, read_focus, source)
    elif event.type.startswith("object:text-changed:insert") and live(source):
        say(f"live {live(source)}: {source.queryText().getText(0, -1)}")


# Children added and removed are listened to as well, as Orca does: without them Firefox's text in a
# live region that its page has just laid out reaches no listener.
for kind in ("object:state-changed:focused", "object:text-changed:insert",
             "object:children-changed"):
    pyatspi.Registry.registerEventListener(on_event, kind)
say("ready")
pyatspi.Registry.start()
