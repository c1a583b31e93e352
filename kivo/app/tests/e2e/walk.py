#!/usr/bin/python3
"""The user's round through the built program under an X server of its own, read and driven as a
screen reader does, by the names its widgets tell the accessibility bus (AT-SPI):

  walk.py PROGRAM LANGUAGE OUTPUT-FOLDER

LANGUAGE is de, fr or it. The round: start on a fresh settings folder and the sample catalogue,
a search at 70/55/20 °C for 1200 W among the flat radiators, the best radiator taken over as it
comes (its group names a standard connection, so nothing asks for one), save, close, open again
(saved again, the file must not change), the offer printed to PDF (judged by qpdf --check and
pdftotext: the position and the typed project name stand there), quit. Every expected text is
read from the language file the program reads; a text missing there fails the walk.

Every wait is on what the program shows, polled until a deadline (KIVO_E2E_PATIENCE seconds,
generous: a machine with every core busy takes several times the quiet time). Exit 0: passed;
1: a step failed (named, with what the program showed then); 77: the walk cannot run here.
"""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", "..", ".."))
sys.path.insert(0, HERE)
import check_outputs  # noqa: E402

LANGUAGES = {"de": (1, "german.ini"), "fr": (2, "french.ini"), "it": (3, "italian.ini")}
PATIENCE = float(os.environ.get("KIVO_E2E_PATIENCE", "120"))
SKIP = 77


class Failed(Exception):
    pass


def skip(reason):
    print("walk: SKIPPED: " + reason)
    sys.exit(SKIP)


# ---- the language file the program reads for the dialog language

class Texts:
    def __init__(self, path):
        self.path = path
        self.values = {}
        section = None
        with open(path, encoding="utf-8") as file:
            for line in file:
                line = line.rstrip("\r\n")
                if line.startswith("["):
                    section = line.strip("[]").lower()
                elif "=" in line and section:
                    key, value = line.split("=", 1)
                    self.values.setdefault((section, key.lower()), value)

    def raw(self, section, key):
        value = self.values.get((section.lower(), key.lower()), "")
        if not value.strip():
            raise Failed(f"{os.path.basename(self.path)} has no text [{section}] {key}")
        return value

    def __call__(self, section, key):
        """The text as a widget tells it: without its accelerator mark, blanks around it gone."""
        return self.raw(section, key).replace("&&", "\0").replace("&", "").replace("\0", "&").strip()


# ---- a desktop of the walk's own: an X server, a session bus and the accessibility bus on it

class Desktop:
    def __init__(self, work):
        self.processes = []
        self.env = dict(os.environ)
        read, write = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write), "-noreset", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                   pass_fds=(write,), stderr=open(os.path.join(work, "xvfb.log"), "w"))
        os.close(write)
        self.env["DISPLAY"] = ":" + self.line(read, "Xvfb gave no display")
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE,
                         stderr=open(os.path.join(work, "bus.log"), "w"))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.line(bus.stdout.fileno(), "dbus-daemon gave no address")
        a11y = open(os.path.join(work, "a11y.log"), "w")
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], stdout=a11y, stderr=a11y)
        os.environ.update({k: self.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})

    def start(self, command, **options):
        process = subprocess.Popen(command, env=self.env, stdin=subprocess.DEVNULL, **options)
        self.processes.append(process)
        return process

    @staticmethod
    def line(fd, what):
        deadline, data = time.monotonic() + 60, b""
        while b"\n" not in data:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                skip(what)
            chunk = os.read(fd, 4096)
            if not chunk:
                skip(what)
            data += chunk
        return data.split(b"\n")[0].decode().strip()

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


# ---- the walk

class Walk:
    def __init__(self, program, language, out, work):
        self.program, self.language, self.out, self.work = program, language, out, work
        number, file = LANGUAGES[language]
        self.number = number
        self.tr = Texts(os.path.join(os.path.dirname(program), "language", file))
        self.home = os.path.join(work, "home")
        self.kivo = None

    # -- the accessibility tree

    def app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            try:
                app = desktop.getChildAtIndex(i)
                if app is not None and app.get_process_id() == self.kivo.pid:
                    return app
            except Exception:
                continue
        return None

    def windows(self):
        """The windows the program shows, the newest last."""
        app = self.app()
        shown = []
        for i in range(app.childCount if app else 0):
            try:
                window = app.getChildAtIndex(i)
                if window.getState().contains(pyatspi.STATE_SHOWING):
                    shown.append(window)
            except Exception:
                continue
        return shown

    def main_window(self):
        return next((w for w in self.windows() if w.getRole() == pyatspi.ROLE_FRAME), None)

    def dialog(self, title=None):
        """The dialog showing (of the title, when named)."""
        dialogs = [w for w in self.windows()
                   if w.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT, pyatspi.ROLE_FILE_CHOOSER)]
        # The one the user works in (the active window) first: a window asking stands on top of
        # the one it asks for.
        dialogs.sort(key=lambda w: w.getState().contains(pyatspi.STATE_ACTIVE))
        for window in reversed(dialogs):
            if title is None or window.name in (title, title + " — KIVO"):
                return window
        return None

    @staticmethod
    def find_all(node, role, name=None, showing=True, limit=60):
        found, stack = [], [(node, 0)]
        while stack:
            current, depth = stack.pop()
            try:
                if current.getRole() == role and (name is None or current.name == name) and (
                        not showing or current.getState().contains(pyatspi.STATE_SHOWING)):
                    found.append(current)
                if depth < limit and current.getRole() not in (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM):
                    children = [current.getChildAtIndex(i) for i in range(current.childCount)]
                    stack.extend((child, depth + 1) for child in reversed(children) if child is not None)
            except Exception:
                continue
        return found

    def find(self, node, role, name=None):
        found = self.find_all(node, role, name) if node is not None else []
        return found[0] if found else None

    @staticmethod
    def enabled(node):
        return node is not None and node.getState().contains(pyatspi.STATE_SENSITIVE)

    @staticmethod
    def text_of(node):
        text = node.queryText()
        return text.getText(0, text.characterCount)

    def shows(self, node=None, depth=0):
        """What the program shows, for the report of a failed step."""
        if node is None:
            return "\n".join(self.shows(w) for w in self.windows())
        if depth > 30:
            return ""
        try:
            line = "  " * depth + f"{node.getRoleName()} {node.name!r}"
            if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
                line += f" = {self.text_of(node)!r}"
            lines = [line]
            if node.getRole() in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_LIST):
                return line + f" [{node.childCount}]"
            for i in range(node.childCount):
                lines.append(self.shows(node.getChildAtIndex(i), depth + 1))
            return "\n".join(l for l in lines if l)
        except Exception:
            return ""

    # -- waiting on what the program shows

    def until(self, what, check, patience=None):
        deadline = time.monotonic() + (patience or PATIENCE)
        while True:
            if self.kivo.poll() is not None:
                raise Failed(f"{what}: the program ended ({self.kivo.returncode})")
            try:
                value = check()
            except Failed:
                raise
            except Exception:
                value = None
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failed(f"{what}: not shown within {patience or PATIENCE:.0f} s")
            time.sleep(0.1)

    # -- input: actions of the widgets, and keys where a widget offers none

    def press(self, node, action="Press"):
        if node is None:
            raise Failed(f"nothing to {action}: {self.shows()}")
        actions = node.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if action not in names:
            raise Failed(f"{node.getRoleName()} {node.name!r} offers no {action} ({names})")
        try:
            actions.doAction(names.index(action))
        except Exception:
            # A press that opens a modal window answers the bus once that window is gone; what it
            # did is waited on by the step.
            pass

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.desktop_env, check=False)

    def shortcut(self, *keys):
        """Keys for the window on top, the program's main window unless a dialog shows."""
        self.focus_window(self.dialog() or self.main_window())
        self.keys(*keys)

    def keys(self, *keys):
        self.xdotool("key", "--clearmodifiers", "--delay", "40", *keys)

    def focus(self, node):
        """The keys go to the widget: its window is made the X input focus, then the widget takes
        the focus, as a click on it would give it."""
        window = node
        while window.parent is not None and window.parent.getRole() != pyatspi.ROLE_APPLICATION:
            window = window.parent
        self.focus_window(window)
        component = node.queryComponent()

        def focused():
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                return True
            component.grabFocus()
            return False

        self.until(f"the focus on {node.name!r}", focused)

    def focus_window(self, window):
        """The X input focus on the program's window of the name."""
        for x in self.x_windows():
            title = subprocess.run(["xdotool", "getwindowname", x], env=self.desktop_env, capture_output=True,
                                   text=True).stdout.rstrip("\n")
            if title in (window.name, window.name + " — KIVO"):
                self.xdotool("windowfocus", "--sync", x)
                return
        raise Failed(f"no X window named {window.name!r}")

    def type_into(self, node, text):
        """Replaces what the edit holds by typing, then waits until it holds the text."""
        self.focus(node)
        self.keys("ctrl+a", "BackSpace")
        self.type_text(text)
        self.until(f"{text!r} typed into {node.name!r}", lambda: self.text_of(node) == text)

    def type_text(self, text):
        # A letter outside ASCII has a key of its own from the start (see keyboard()), so the
        # program never reads a key map changed for one stroke.
        self.xdotool("type", "--delay", "40", text)

    def keyboard(self):
        """The letters outside ASCII the walk types get spare keys of their own, small and
        capital on one key; the server keeps the map while clients come and go (-noreset)."""
        spare = [line.split()[1] for line in subprocess.run(
            ["xmodmap", "-pke"], env=self.desktop_env, capture_output=True, text=True).stdout.splitlines()
            if len(line.split()) == 3 and int(line.split()[1]) > 8]
        for pair in ("adiaeresis Adiaeresis", "odiaeresis Odiaeresis", "udiaeresis Udiaeresis",
                     "eacute Eacute", "egrave Egrave", "agrave Agrave"):
            if spare:
                subprocess.run(["xmodmap", "-e", f"keycode {spare.pop(0)} = {pair}"], env=self.desktop_env)

    def step(self, name):
        print(f"walk: {self.language}: {name}", flush=True)

    # -- the round

    def run(self, desktop):
        self.desktop_env = desktop.env
        self.keyboard()
        started = time.monotonic()
        self.start()
        self.search()
        model = self.take_radiator()
        self.save_close_reopen()
        self.print_offer(model)
        self.quit()
        return time.monotonic() - started

    def start(self):
        self.step("start")
        settings = os.path.join(self.home, "data", "VEXO", "KIVO")
        for folder in (settings, os.path.join(self.home, "config"), os.path.join(self.home, "programdata"),
                       os.path.join(self.home, "objects")):
            os.makedirs(folder, exist_ok=True)
        run = os.path.join(self.home, "run")
        os.makedirs(run, mode=0o700, exist_ok=True)
        self.pdf = os.path.join(self.out, "offer.pdf")
        # A fresh user's settings: the dialog language, no update check, and the print dialog's
        # choice of the offer to a PDF file.
        with open(os.path.join(settings, "KIVO.INI"), "w", encoding="utf-8") as ini:
            ini.write("[user]\nnoupdatecheck=1\n")
            ini.write(f"[language]\nactivelanguage={self.number}\n")
            ini.write(f"[FrmPrint]\nGBFormSelection=RBForm5\nGBOutputSelection=RGOutput6\nEditOutputFileData={self.pdf}\n")
        env = dict(self.desktop_env, HOME=self.home, XDG_DATA_HOME=os.path.join(self.home, "data"),
                   XDG_CONFIG_HOME=os.path.join(self.home, "config"), XDG_RUNTIME_DIR=run,
                   KIVO_PROGRAMDATA=os.path.join(self.home, "programdata"), QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.log = open(os.path.join(self.out, "program.log"), "w")
        self.kivo = subprocess.Popen([self.program], env=env, stdin=subprocess.DEVNULL, stdout=self.log,
                                     stderr=subprocess.STDOUT)
        window = self.until("the main window", self.main_window)
        if not window.name.startswith("KIVO") or "  " in window.name:
            raise Failed(f"the main window's caption is {window.name!r}")
        # In the dialog language, drawn whole: its article list and its search button.
        self.until("the article list in the dialog language",
                   lambda: self.find(self.main_window(), pyatspi.ROLE_PANEL, self.tr("FrmMain", "GBArticleRecList")))
        self.until("the search button", lambda: self.find(self.main_window(), pyatspi.ROLE_PUSH_BUTTON,
                                                           self.tr("FrmMain", "ActionSuchenHK")))

    def search(self):
        self.step("search")
        main = self.main_window()
        for key, value in (("LabelVLTemp", "70"), ("LabelRLTemp", "55"), ("LabelRoomTemp", "20")):
            edit = self.find(main, pyatspi.ROLE_TEXT, self.tr("FrameTempHeat", key))
            if edit is None:
                raise Failed(f"no edit named {self.tr('FrameTempHeat', key)!r}")
            self.type_into(edit, value)
        # The flat radiators by their model code (the same in every language).
        self.shortcut("ctrl+g")
        goto = self.until("the go-to box", self.dialog)
        self.type_into(self.until("the go-to box's edit", lambda: self.find(goto, pyatspi.ROLE_TEXT)), "PL11 - 500")
        self.keys("Return")
        self.until("the go-to box closed", lambda: self.dialog() is None)
        # The target output: its check enables its edit, the one edit of the comparison that
        # takes a value.
        check = self.find(main, pyatspi.ROLE_CHECK_BOX, self.tr("FrameIstSollComp", "CheckBoxQ"))
        if check is None:
            raise Failed(f"no check named {self.tr('FrameIstSollComp', 'CheckBoxQ')!r}")
        self.press(check, "Toggle")
        comparison = self.tr("FrameIstSollComp", "GBVergleich")
        target = self.until("the target output's edit enabled", lambda: next(
            (t for t in self.find_all(main, pyatspi.ROLE_TEXT, comparison)
             if t.getState().contains(pyatspi.STATE_EDITABLE) and self.enabled(t)), None))
        self.type_into(target, "1200")
        search = self.find(main, pyatspi.ROLE_PUSH_BUTTON, self.tr("FrmMain", "ActionSuchenHK"))
        self.until("the search enabled", lambda: self.enabled(search))
        self.press(search)
        # Found: a radiator can be added, and the results name the chosen model.
        add = self.find(main, pyatspi.ROLE_PUSH_BUTTON, self.tr("FrmMain", "ActionAddHK"))
        self.until("a radiator found", lambda: self.enabled(add))

    def positions(self):
        """The rows of the article list: the names of its cells, a list a row."""
        table = self.find(self.find(self.main_window(), pyatspi.ROLE_PANEL, self.tr("FrmMain", "GBArticleRecList")),
                          pyatspi.ROLE_TABLE)
        cells = table.queryTable()
        rows = [[(cells.getAccessibleAt(r, c).name or "") for c in range(cells.nColumns)] for r in range(cells.nRows)]
        # An empty project shows one row of zeros.
        return [row for row in rows if any(any(ch.isalpha() for ch in cell) for cell in row)]

    def take_radiator(self):
        self.step("take the best radiator")
        main = self.main_window()
        models = self.find(self.find(main, pyatspi.ROLE_PANEL, self.tr("FrmMain", "GBModelle")), pyatspi.ROLE_LIST)
        model = self.until("the chosen model", lambda: next(
            (i.name for i in self.find_all(models, pyatspi.ROLE_LIST_ITEM) if i.getState().contains(pyatspi.STATE_SELECTED)), None))
        self.press(self.find(main, pyatspi.ROLE_PUSH_BUTTON, self.tr("FrmMain", "ActionAddHK")))
        details = self.tr("FrmHKDetails", "FrmHKDetails")
        dialog = self.until("the radiator dialog", lambda: self.dialog(details))
        # Taken as it comes: its OK.
        self.press(self.until("the radiator dialog's OK", lambda: self.ok_button(dialog, "FrmHKDetails")))
        # Nothing asks for a connection: the dialog gives way to the radiator's mounting
        # material, which a fresh user is offered after every new radiator, taken as it comes too.
        mounting = self.tr("FrmBefMat", "CaptionFor")
        asked = self.until("the mounting material", lambda: self.nothing_asked(details, mounting))
        self.press(self.until("the mounting material's OK", lambda: self.ok_button(asked, "FrmBefMat")))
        self.until("the mounting material closed", lambda: self.dialog() is None)
        rows = self.until("the position in the article list", self.positions)
        if not any(model in row for row in rows):
            raise Failed(f"the article list shows {rows}, not the model {model!r}")
        return model

    def nothing_asked(self, details, mounting):
        """The mounting material's dialog once it shows; fails on any other window."""
        dialog = self.dialog()
        if dialog is None:
            return None
        if dialog.name.startswith(mounting + " "):
            return dialog
        if dialog.name not in (details, details + " — KIVO"):
            raise Failed(f"taking the radiator asked: {self.shows(dialog)}")
        return False

    def ok_button(self, window, section):
        """A dialog's OK, by its name in the dialog's section; a dialog whose section names none
        has the program's one spelling of it, the radiator dialog's."""
        try:
            name = self.tr(section, "ActionOk")
        except Failed:
            name = self.tr("FrmHKDetails", "ActionOk")
        button = self.find(window, pyatspi.ROLE_PUSH_BUTTON, name)
        return button if self.enabled(button) else None

    def default_button(self, window):
        return next((b for b in self.find_all(window, pyatspi.ROLE_PUSH_BUTTON)
                     if b.getState().contains(pyatspi.STATE_IS_DEFAULT) and self.enabled(b)), None)

    def caption_has(self, text):
        window = self.main_window()
        return window is not None and text in window.name

    def file_dialog(self, path, kind):
        """The file dialog the key opened takes the full name typed into its file name edit."""
        dialog = self.until(f"the {kind} dialog", self.dialog)
        edit = self.until(f"the {kind} dialog's file name", lambda: next(
            (t for t in self.find_all(dialog, pyatspi.ROLE_TEXT) if t.getState().contains(pyatspi.STATE_FOCUSED)), None))
        self.type_into(edit, path)
        self.keys("Return")
        self.until(f"the {kind} dialog closed", lambda: self.dialog() is None)

    def save_close_reopen(self):
        self.step("save")
        project = os.path.join(self.home, "objects", "Walk.KIVO")
        self.shortcut("ctrl+s")
        self.file_dialog(project, "save")
        self.until("the caption names the saved file", lambda: os.path.getsize(project) > 0 and self.caption_has("[Walk.KIVO]"))
        first = os.path.join(self.out, "Walk-first.KIVO")
        shutil.copyfile(project, first)

        self.step("close")
        self.menu("ToolButObject", "ActionCloseProject")
        # Saved under a new name, the project may count as changed: a question, answered Yes.
        self.until("the project closed", lambda: not self.caption_has("[Walk.KIVO]") or self.answer_question())
        try:
            self.until("the project closed", lambda: not self.caption_has("[Walk.KIVO]") and not self.positions())
        except Failed as failure:
            raise Failed(f"{failure}; the article list shows {self.positions()}")

        self.step("reopen")
        self.shortcut("ctrl+o")
        self.file_dialog(project, "open")
        self.until("the caption names the opened file", lambda: self.caption_has("[Walk.KIVO]") and self.positions())
        before = os.stat(project).st_mtime_ns
        self.shortcut("ctrl+s")
        self.until("saved again", lambda: os.stat(project).st_mtime_ns != before)
        if check_outputs.check_same(first, project):
            raise Failed("the reopened project, saved again, differs")

    def answer_question(self):
        dialog = self.dialog()
        if dialog is None:
            return False
        button = self.default_button(dialog)
        if button is None:
            return False
        self.press(button)
        self.until("the question answered", lambda: self.dialog() is None)
        return False

    def mnemonic(self, section, key):
        raw = self.tr.raw(section, key).replace("&&", "")
        if "&" not in raw:
            raise Failed(f"[{section}] {key} of {os.path.basename(self.tr.path)} has no key: {raw!r}")
        return raw[raw.index("&") + 1].lower()

    def x_windows(self):
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.kivo.pid), "--class", "."],
                              env=self.desktop_env, capture_output=True, text=True).stdout.split()

    def menu(self, menu_key, entry_key):
        """An entry of a menu of the main window's menu bar, by the keys its language file gives
        both: the menu's buttons offer the bus no action that opens it, and its popup is no window
        of the tree, so the popup is waited on as the X server shows it."""
        before = len(self.x_windows())
        # Keys that come while the program still settles a window just closed are lost: pressed
        # again while no menu shows, as a user does.
        deadline = time.monotonic() + PATIENCE
        while True:
            self.focus_window(self.main_window())
            self.keys("alt+" + self.mnemonic("FrmMain", menu_key))
            try:
                self.until(f"the menu {self.tr('FrmMain', menu_key)!r}", lambda: len(self.x_windows()) > before, 3)
                break
            except Failed:
                if time.monotonic() > deadline:
                    raise
        self.keys(self.mnemonic("FrmMain", entry_key))

    def print_offer(self, model):
        self.step("print")
        printing = self.tr("FrmPrint", "FrmPrint")
        self.shortcut("ctrl+p")
        dialog = self.until("the print dialog", lambda: self.dialog(printing))
        for key in ("RBForm5", "RGOutput6"):
            choice = self.find(dialog, pyatspi.ROLE_RADIO_BUTTON, self.tr("FrmPrint", key))
            if choice is None or not choice.getState().contains(pyatspi.STATE_CHECKED):
                raise Failed(f"the print dialog does not show {self.tr('FrmPrint', key)!r} chosen")
        self.press(self.until("the print dialog's OK", lambda: self.ok_button(dialog, "FrmPrint")))
        # What the print asks on the way is answered as a user does: the order data (the
        # project's name, typed with an umlaut), the offer's details with OK, a question with its
        # default answer; done once the print dialog has gone.
        data = self.tr("FrmPrjData", "FrmPrjData")
        details = self.tr("FrmAngebotDetails", "FrmAngebotDetails")
        name = "Schulhaus Grünau " + self.language
        entered = []

        def answered():
            asking = self.dialog()
            if asking is None:
                return True
            if asking.name in (printing, printing + " — KIVO"):
                return False
            print(f"walk: {self.language}: asked: {asking.name!r}", flush=True)
            if asking.name in (data, data + " — KIVO"):
                if entered:
                    raise Failed(f"the order data were asked for again: {self.shows()}")
                entered.append(1)
                self.order_data(asking, name)
            # The program's own dialogs by their OK, a message by its default answer.
            own = asking.name in (data, data + " — KIVO", details, details + " — KIVO")
            button = self.ok_button(asking, "FrmPrjData") if own else self.default_button(asking)
            if button is not None:
                self.press(button)
            else:
                self.focus(asking)
                self.keys("Return")
            self.until(f"{asking.name!r} answered", lambda: self.dialog() is None or self.dialog().name != asking.name)
            return False

        self.until("the offer printed", answered, PATIENCE * 3)
        self.until("the PDF written", lambda: os.path.isfile(self.pdf) and os.path.getsize(self.pdf) > 0)
        if check_outputs.check_pdf(self.pdf, [model]):
            raise Failed(f"the offer {self.pdf} is no good PDF of the position {model!r}")
        # The order data typed in went into the project: its properties show them.
        if not entered:
            raise Failed("the print asked for no order data")
        self.menu("ToolButObject", "ActionProperties")
        shown = self.until("the project's properties", lambda: self.dialog(data))
        edit = self.edit(shown, self.tr("FrmPrjData", "LabelObject"))
        self.until(f"the properties show {name!r}", lambda: self.text_of(edit) == name)
        cancel = self.tr("global", "ActionCancel")
        self.press(self.until("the properties' cancel", lambda: self.find(shown, pyatspi.ROLE_PUSH_BUTTON, cancel)))
        self.until("the properties closed", lambda: self.dialog() is None)

    def edit(self, container, name):
        edit = self.find(container, pyatspi.ROLE_TEXT, name)
        if edit is None:
            raise Failed(f"no edit {name!r} in {container.name!r}: {self.shows(container)}")
        return edit

    def order_data(self, dialog, name):
        """The data an order needs, typed in by the fields' labels; a postcode, whose edit has no
        label of its own, is the field before its town's (shift+Tab), as a user reaches it."""
        section = "FrmPrjData"
        self.type_into(self.edit(dialog, self.tr(section, "LabelObject")), name)
        self.type_into(self.edit(dialog, self.tr(section, "LabelTel")), "+41 31 123 45 67")
        obj = self.find(dialog, pyatspi.ROLE_PANEL, self.tr(section, "GBObject"))
        customer = self.find(dialog, pyatspi.ROLE_PANEL, self.tr(section, "GBKunde"))
        for field, value in (("LabelName", "Hänni & Söhne Haustechnik AG"), ("LabelKontaktperson", "Herr Hänni-Müller")):
            self.type_into(self.edit(customer, self.tr("FrameAdresse", field)), value)
        for panel, town, label in ((obj, "Zürich", self.tr(section, "LabelOrt")),
                                   (customer, "Bern", self.tr("FrameAdresse", "LabelOrt"))):
            edit = self.edit(panel, label)
            self.type_into(edit, town)
            self.keys("shift+Tab", "ctrl+a", "BackSpace")
            self.type_text("8005" if town == "Zürich" else "3011")
            self.until(f"the postcode before {town}", lambda: any(
                self.text_of(t) in ("8005", "3011") for t in self.find_all(panel, pyatspi.ROLE_TEXT)
                if t.getState().contains(pyatspi.STATE_FOCUSED)))

    def quit(self):
        self.step("quit")
        self.menu("ToolButObject", "ActionExit")
        deadline = time.monotonic() + PATIENCE
        while self.kivo.poll() is None:
            if time.monotonic() > deadline:
                raise Failed("the program did not end")
            try:
                # A question whether to save the project changed by the print: its default.
                self.answer_question()
            except Exception:
                pass
            time.sleep(0.1)
        if self.kivo.returncode != 0:
            raise Failed(f"the program ended with {self.kivo.returncode}")


def main():
    if len(sys.argv) != 4 or sys.argv[2] not in LANGUAGES:
        print(__doc__)
        return 2
    program, language, out = os.path.abspath(sys.argv[1]), sys.argv[2], os.path.abspath(sys.argv[3])
    for tool in ("Xvfb", "xdotool", "xmodmap", "dbus-daemon", "qpdf", "pdftotext", "pdftoppm"):
        if shutil.which(tool) is None:
            skip(f"{tool} is missing (scripts/install-deps --tests installs it)")
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        skip("at-spi2-core is missing (scripts/install-deps --tests installs it)")
    if not os.access(program, os.X_OK):
        skip(f"{program} is not built")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    work = tempfile.mkdtemp(prefix=f"kivo-walk-{language}.")
    desktop = Desktop(work)
    global pyatspi
    try:
        import pyatspi  # after the desktop: it joins the bus the environment names
    except ImportError:
        desktop.stop()
        skip("python3-pyatspi is missing (scripts/install-deps --tests installs it)")
    walk = Walk(program, language, out, work)
    try:
        seconds = walk.run(desktop)
        print(f"walk: {language}: passed in {seconds:.1f} s")
        return 0
    except Failed as failure:
        print(f"walk: {language}: FAILED: {failure}")
        if walk.kivo is not None and walk.kivo.poll() is None:
            try:
                print(walk.shows())
            except Exception:
                pass
        return 1
    finally:
        if walk.kivo is not None and walk.kivo.poll() is None:
            walk.kivo.kill()
            walk.kivo.wait()
        desktop.stop()
        if os.environ.get("KIVO_E2E_KEEP") is None:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
