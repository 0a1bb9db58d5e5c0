#!/usr/bin/env python3
"""An assistive technology's requests to a program, for the end-to-end tests.

Reads one request a line from standard input and answers each with one line (line ends inside it
written as \\n): "find NAME" holds on to the shown push button of that name and answers its
extents; "press" does that button's Press action; "story" answers the story panel's text;
"announcement" asks for the last notification's text, as a screen reader does when it is shown.
Only what a request needs is asked of the program: a screen reader's click reads no other name.
"""

import sys

import pyatspi


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def walk(obj):
    yield obj
    for child in obj:
        if child is not None:
            yield from walk(child)


def shown(obj):
    return obj.getState().contains(pyatspi.STATE_SHOWING)


def answer(request, app, held):
    command, _, argument = request.partition(" ")
    if command == "find":
        for obj in walk(app):
            if obj.getRole() == pyatspi.ROLE_PUSH_BUTTON and shown(obj) and obj.name == argument:
                held[0] = obj
                box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                return f"{box.x} {box.y} {box.width} {box.height}"
        return "error: no shown button " + argument
    if command == "press":
        if held[0] is None:
            return "error: nothing found to press"
        return "pressed" if held[0].queryAction().doAction(0) else "error: the press failed"
    if command == "story":
        for obj in walk(app):
            if obj.getRole() in (pyatspi.ROLE_STATIC, pyatspi.ROLE_LABEL) and obj.description == "Текст истории":
                text = obj.queryText()
                return text.getText(0, text.characterCount)
        return "error: no story panel"
    if command == "announcement":
        said = [obj.name for obj in walk(app) if obj.getRole() == pyatspi.ROLE_NOTIFICATION]
        return said[-1] if said else "error: no announcement"
    return "error: unknown request " + request


def main():
    app = None
    held = [None]
    for line in sys.stdin:
        request = line.rstrip("\n")
        try:
            if app is None:
                app = application(sys.argv[1])
            if app is None:
                names = [a.name for a in pyatspi.Registry.getDesktop(0) if a is not None]
                result = f"error: no application {sys.argv[1]} among {names}"
            else:
                result = answer(request, app, held)
        except Exception as error:  # the answer names it; the test says what it asked
            result = f"error: {error}"
        print(result.replace("\n", "\\n").replace("\r", ""), flush=True)


if __name__ == "__main__":
    main()
