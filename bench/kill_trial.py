#!/usr/bin/env python3
"""Kills `generate`, `auth --create` and `auth --remove` with SIGKILL at random moments and
checks what each killed run left: every page whole (byte for byte its previous version, its
new version, or, for a replaced page, its new version with the previous one kept as an
archive), the login overlay's files complete or absent, app-config.json whole, and every page
guarded whenever the project says the overlay is installed. After each killed `auth` run the
same command runs again uninterrupted and must end where an uninterrupted run ends.

Then, unless --no-syscalls, the same three commands on a small vanilla-js-auth project (its
asset tree included) are killed at every invocation of every file-changing system call in
turn (strace's fault injection sends SIGKILL at the n-th call of one system call, for n = 1,
2, ... until a run gets through): after each kill the same command runs once uninterrupted,
and then no temporary file may be left anywhere in the project, and an `auth` run must end
where an uninterrupted run ends.

    kill_trial.py <program> <work-folder> [--kills 40] [--pages 200] [--seed N]
                  [--syscall-pages 5] [--no-syscalls] [--no-random]

Not part of `make test` (a few minutes). Prints one line of figures per trial and ends with
exit code 1 when any check failed.
"""

import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_payload  # noqa: E402

GUARD_LINE = '    <script src="js/kvq_auth.js"></script>\n'
OVERLAY_FILES = ["login.html", "signup.html", "js/kvq_auth.js"]
TEMP_PREFIX = ".mivora-dedadiza-"
TEMP_NAME = re.compile(r"^\.mivora-dedadiza-[A-Za-z0-9]{12}\.tmp$")
LOCK_NAME = ".mivora-dedadiza.lock"
# The system calls by which the program changes files (those it never makes are passed over).
FILE_SYSCALLS = ["openat", "write", "fsync", "fchmodat", "renameat2", "renameat", "rename", "linkat", "link",
                 "unlinkat", "unlink", "mkdirat", "mkdir", "rmdir", "ftruncate"]
APP_CONFIG = os.path.join("payload", "app-config.json")
TARGET = os.path.join("fe", "shop")


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def tree(root):
    """Every regular file under root by its relative path, with its bytes."""
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            full = os.path.join(folder, name)
            if os.path.isfile(full) and not os.path.islink(full):
                files[os.path.relpath(full, root)] = read(full)
    return files


def run(program, cwd, args):
    return subprocess.run([program] + args, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


GENERATE = ["generate", "-p", APP_CONFIG, "--project", "shop", "--frontend-path", "fe", "--overwrite"]
CREATE = ["auth", "--create", "--project", "shop", "--frontend-path", "fe"]
REMOVE = ["auth", "--remove", "--force", "--project", "shop", "--frontend-path", "fe"]


def must(result, what):
    if result.returncode != 0:
        sys.exit(f"{what} failed: {result.stderr.decode(errors='replace')}")


def restore(pristine, trial):
    shutil.rmtree(trial, ignore_errors=True)
    shutil.copytree(pristine, trial, symlinks=True)


def timed(program, cwd, args):
    start = time.perf_counter()
    must(run(program, cwd, args), " ".join(args[:2]))
    return time.perf_counter() - start


def kill_at_random(program, cwd, args, longest, rng):
    """Starts the command and kills it after a random delay; True when it was still running."""
    child = subprocess.Popen([program] + args, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(rng.uniform(0, longest))
    child.send_signal(signal.SIGKILL)
    return child.wait() == -signal.SIGKILL


def leftovers(root):
    return sum(1 for path in tree(root) if os.path.basename(path).startswith(TEMP_PREFIX))


def pages_of(files):
    return sorted(p for p in files if p.lower().endswith(".html") and ".archive." not in p
                  and os.path.basename(p) not in ("login.html", "signup.html") and os.sep not in p)


class Trial:
    def __init__(self, name):
        self.name = name
        self.kills = 0
        self.mid_run = 0
        self.problems = []
        self.bad_kills = set()
        self.leftover_temps = 0
        self.left_after_next = 0

    def fail(self, kill, text):
        self.bad_kills.add(kill)
        if len(self.problems) < 20:
            self.problems.append(f"kill {kill}: {text}")
        else:
            self.problems.append("")

    def report(self):
        bad = len(self.problems)
        print(f"{self.name:<14} kills {self.kills:>4}  mid-run {self.mid_run:>4}  "
              f"kills that broke something {len(self.bad_kills):>3} (violations {bad})  "
              f"temporary files left by the kills {self.leftover_temps}, after the next run {self.left_after_next}")
        for p in self.problems:
            if p:
                print(f"    {p}")
        return bad == 0


def generate_trial(args, program, work, rng):
    """`generate --overwrite` on a project with the overlay installed and every page edited by hand."""
    trial = Trial("generate")
    base = os.path.join(work, "generate")
    pristine, reference, live = (os.path.join(base, n) for n in ("pristine", "reference", "live"))
    shutil.rmtree(base, ignore_errors=True)
    os.makedirs(os.path.join(pristine, "payload"))
    make_payload.write(args.pages, os.path.join(pristine, APP_CONFIG), "vanilla-js-basic")
    must(run(program, pristine, GENERATE), "generate")
    must(run(program, pristine, CREATE), "auth --create")
    target = os.path.join(pristine, TARGET)
    for page in pages_of(tree(target)):
        with open(os.path.join(target, page), "ab") as f:
            f.write(f"<!-- edited by hand: {page} -->\n".encode())
    before = tree(target)
    restore(pristine, reference)
    longest = timed(program, reference, GENERATE)
    after = tree(os.path.join(reference, TARGET))

    for kill in range(args.kills):
        restore(pristine, live)
        trial.kills += 1
        trial.mid_run += kill_at_random(program, live, GENERATE, longest * 1.1, rng)
        now = tree(os.path.join(live, TARGET))
        for path, old in before.items():
            new = after.get(path, old)
            got = now.get(path)
            if got == old:
                continue
            if got != new:
                trial.fail(kill, f"{path} is neither its previous nor its new version")
                continue
            if new != old and path not in OVERLAY_FILES:
                archives = [p for p in now if p.startswith(path + ".archive.")]
                if not any(now[a] == old for a in archives):
                    trial.fail(kill, f"{path} was replaced and its previous version is nowhere")
        for path in OVERLAY_FILES:
            if now.get(path) != before.get(path):
                trial.fail(kill, f"the overlay's {path} changed")
        for page in pages_of(now):
            if GUARD_LINE.encode() not in now[page]:
                trial.fail(kill, f"{page} is on disk without its guard")
        trial.leftover_temps += leftovers(os.path.join(live, TARGET))
        if kill % 10 == 0:
            again = run(program, live, GENERATE)
            if again.returncode != 0:
                trial.fail(kill, f"the run after the kill failed: {again.stderr.decode(errors='replace').strip()}")
            trial.left_after_next += leftovers(os.path.join(live, TARGET))
    return trial


def auth_trial(args, program, work, rng, name, command, installed_first):
    """`auth --create` on a generated project, or `auth --remove` on one with the overlay."""
    trial = Trial(name)
    base = os.path.join(work, name)
    pristine, reference, live = (os.path.join(base, n) for n in ("pristine", "reference", "live"))
    shutil.rmtree(base, ignore_errors=True)
    os.makedirs(os.path.join(pristine, "payload"))
    make_payload.write(args.pages, os.path.join(pristine, APP_CONFIG), "vanilla-js-basic")
    must(run(program, pristine, GENERATE), "generate")
    if installed_first:
        must(run(program, pristine, CREATE), "auth --create")
    before = tree(pristine)
    restore(pristine, reference)
    longest = timed(program, reference, command)
    after = tree(reference)
    marked = after[APP_CONFIG] if command is CREATE else before[APP_CONFIG]
    guarded = after if command is CREATE else before

    for kill in range(args.kills):
        restore(pristine, live)
        trial.kills += 1
        trial.mid_run += kill_at_random(program, live, command, longest * 1.2, rng)
        now = tree(live)
        for path in sorted(set(before) | set(after)):
            if os.path.basename(path).startswith(TEMP_PREFIX):
                continue
            got = now.get(path)
            if got != before.get(path) and got != after.get(path):
                trial.fail(kill, f"{path} is neither its previous nor its new version")
        if now.get(APP_CONFIG) == marked:
            # The project says the overlay is installed: it must be, whole.
            for path in OVERLAY_FILES:
                if now.get(os.path.join(TARGET, path)) != guarded.get(os.path.join(TARGET, path)):
                    trial.fail(kill, f"marked as installed but {path} is missing")
            for page in pages_of({os.path.relpath(p, TARGET): b for p, b in now.items() if p.startswith(TARGET)}):
                if GUARD_LINE.encode() not in now[os.path.join(TARGET, page)]:
                    trial.fail(kill, f"marked as installed but {page} is not guarded")
        trial.leftover_temps += leftovers(live)
        again = run(program, live, command)
        if again.returncode != 0:
            trial.fail(kill, f"the run after the kill failed: {again.stderr.decode(errors='replace').strip()}")
            continue
        trial.left_after_next += leftovers(live)
        final = {p: b for p, b in tree(live).items() if not os.path.basename(p).startswith(TEMP_PREFIX)}
        if final != after:
            changed = sorted(p for p in set(final) | set(after) if final.get(p) != after.get(p))
            trial.fail(kill, f"the run after the kill ended elsewhere: {', '.join(changed[:5])}")
    return trial


def temporaries(root):
    """Every temporary file of the program's kind anywhere under root."""
    found = []
    for folder, _, names in os.walk(root):
        found.extend(os.path.relpath(os.path.join(folder, n), root) for n in names if TEMP_NAME.match(n))
    return found


def without_locks(files):
    return {p: b for p, b in files.items() if os.path.basename(p) != LOCK_NAME}


def killed_at_call(program, cwd, args, syscall, n):
    """Runs the command with SIGKILL sent at the n-th call of `syscall`; True when it was killed."""
    child = subprocess.run(["strace", "-f", "-qq", "-o", "/dev/null", "-e", f"trace={syscall}",
                            "-e", f"inject={syscall}:signal=KILL:when={n}", program] + args,
                           cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return child.returncode != 0


def syscall_trial(args, program, work, name, command, setup):
    """Kills `command` at every call of every file-changing system call, then runs it again."""
    trial = Trial(name + " @syscall")
    base = os.path.join(work, "syscalls-" + name.replace(" ", "").replace("-", ""))
    pristine, reference, live = (os.path.join(base, n) for n in ("pristine", "reference", "live"))
    shutil.rmtree(base, ignore_errors=True)
    os.makedirs(os.path.join(pristine, "payload"))
    make_payload.write(args.syscall_pages, os.path.join(pristine, APP_CONFIG), "vanilla-js-auth")
    for step in setup:
        must(run(program, pristine, step), " ".join(step[:2]))
    restore(pristine, reference)
    must(run(program, reference, command), " ".join(command[:2]))
    after = without_locks(tree(reference))
    compare = command is not GENERATE  # a generation archives what it replaces: numbers differ

    kill = 0
    for syscall in FILE_SYSCALLS:
        for n in range(1, 100000):
            restore(pristine, live)
            if not killed_at_call(program, live, command, syscall, n):
                break
            kill += 1
            trial.kills += 1
            trial.mid_run += 1
            left = temporaries(live)
            trial.leftover_temps += len(left)
            again = run(program, live, command)
            where = f"{syscall} #{n}"
            if again.returncode != 0:
                trial.fail(kill, f"{where}: the run after the kill failed: "
                                 f"{again.stderr.decode(errors='replace').strip()}")
                continue
            left = temporaries(live)
            trial.left_after_next += len(left)
            if left:
                trial.fail(kill, f"{where}: temporary files left after the next run: {', '.join(left[:3])}")
            if compare:
                final = without_locks(tree(live))
                if final != after:
                    changed = sorted(p for p in set(final) | set(after) if final.get(p) != after.get(p))
                    trial.fail(kill, f"{where}: the run after the kill ended elsewhere: {', '.join(changed[:5])}")
    return trial


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("program")
    ap.add_argument("work")
    ap.add_argument("--kills", type=int, default=40)
    ap.add_argument("--pages", type=int, default=200)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--syscall-pages", type=int, default=5)
    ap.add_argument("--no-syscalls", action="store_true")
    ap.add_argument("--no-random", action="store_true")
    args = ap.parse_args()
    program = os.path.abspath(args.program)
    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    print(f"kill trial: {args.pages} pages, {args.kills} kills each, seed {seed}")
    trials = []
    if not args.no_random:
        trials += [
            generate_trial(args, program, work, rng),
            auth_trial(args, program, work, rng, "auth --create", CREATE, False),
            auth_trial(args, program, work, rng, "auth --remove", REMOVE, True),
        ]
    if not args.no_syscalls:
        if shutil.which("strace") is None:
            sys.exit("strace is needed for the kills at every system call (apt-get install strace), "
                     "or pass --no-syscalls")
        print(f"kills at every file-changing system call: vanilla-js-auth, {args.syscall_pages} pages")
        trials += [
            syscall_trial(args, program, work, "generate", GENERATE, [GENERATE, CREATE]),
            syscall_trial(args, program, work, "auth --create", CREATE, [GENERATE]),
            syscall_trial(args, program, work, "auth --remove", REMOVE, [GENERATE, CREATE]),
        ]
    ok = all([t.report() for t in trials])
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
