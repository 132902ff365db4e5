#!/usr/bin/env bash
# `make dist` on a clean machine needs only what `tools/install-dependencies.sh run dist`
# installs there. Checked against that list rather than on a second, empty machine (which
# this one cannot make without a network): every program that a whole `make dist` ran (the
# trace of the second release that tools/check-reproducible.sh makes) and every tool that the
# configure of each release build found (the FILEPATH entries of its cache) must come from a
# package that those groups install, or from one that they pull in, or from one that every
# Debian system has (essential or required). A configure that requires what the groups leave
# out (as the cross builds once required qemu) fails here, though the machine has it.
#   release_needs_only_its_group.sh TRACE BUILD_DIST_DIR
set -u
trace=$1 builds=$2
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
[ -s "$trace" ] || { echo "no trace in $trace"; exit 1; }

# The programs run, each once: strace -f writes "PID execve("PATH", ...) = 0" for each that
# started.
ran=$(sed -n 's/^[0-9]* *execve("\([^"]*\)".* = 0$/\1/p' "$trace" | sort -u)
# The tools that each configure found and the build uses.
found=$(cat "$builds"/*/CMakeCache.txt | sed -n 's/^[A-Za-z0-9_]*:FILEPATH=\(\/.*\)$/\1/p' | sort -u)

python3 - "$source/tools/install-dependencies.sh" "$source" <<PYTHON
import os, re, subprocess, sys

script, source = sys.argv[1], sys.argv[2]
wanted_groups = {"run", "dist"}
ran = """$ran""".split("\n")
found = """$found""".split("\n")

def owner(path):
    """The package that holds path, trying the other half of a merged /usr too."""
    real = os.path.realpath(path)
    candidates = [real, path]
    for p in list(candidates):
        if p.startswith("/usr/"):
            candidates.append(p[4:])
        else:
            candidates.append("/usr" + p)
    for p in candidates:
        out = subprocess.run(["dpkg", "-S", p], capture_output=True, text=True)
        # "PACKAGE[, PACKAGE]: PATH", or a diversion's own line, which names no owner.
        for line in out.stdout.split("\n"):
            if line and not line.startswith("diversion by"):
                return line.split(":")[0].split(",")[0].strip()
    return None

# The groups' packages, as install-dependencies.sh lists them: a package that is installed,
# or else the one that holds the command by which the script finds it present.
text = open(script).read()
listed = re.search(r"PACKAGES='(.*?)'", text, re.S).group(1)
start = set()
for line in listed.strip().split("\n"):
    group, package, present, _ = [field.strip() for field in line.split("|")]
    if group not in wanted_groups:
        continue
    start.add(package)
    if present != "pkg":
        command = subprocess.run(["sh", "-c", f"command -v {present}"], capture_output=True,
                                 text=True).stdout.strip()
        if command and owner(command):
            start.add(owner(command))

fields = "\${Package}\t\${db:Status-Abbrev}\t\${Essential}\t\${Priority}\t\${Provides}\t" \
         "\${Depends}, \${Pre-Depends}, \${Recommends}\n"
rows = subprocess.run(["dpkg-query", "-W", "-f", fields], capture_output=True,
                      text=True).stdout.strip().split("\n")
installed, providers = {}, {}
for row in rows:
    name, status, essential, priority, provides, depends = row.split("\t")
    if not status.startswith("ii"):
        continue
    installed[name] = {"base": essential == "yes" or priority == "required", "depends": depends}
    for virtual in provides.split(","):
        virtual = virtual.strip().split(" ")[0]
        if virtual:
            providers.setdefault(virtual, set()).add(name)

def named(relation):
    """The installed packages that one alternative of a relation names."""
    name = relation.strip().split(" ")[0].split(":")[0]
    return ({name} if name in installed else set()) | providers.get(name, set())

# What apt installs with them: their dependencies, pre-dependencies and recommendations, each
# alternative that is installed, as far as they go; and what every Debian system has.
closure = {name for name, info in installed.items() if info["base"]}
pending = [name for name in start if name in installed]
while pending:
    name = pending.pop()
    if name in closure and name not in start:
        continue
    closure.add(name)
    for relation in installed[name]["depends"].split(","):
        for alternative in relation.split("|"):
            for package in named(alternative):
                if package not in closure:
                    pending.append(package)
closure |= {name for name in start if name in installed}

failed = 0
for kind, paths in (("ran", ran), ("found", found)):
    for path in paths:
        if not path or not os.path.exists(path):
            continue
        # The project's own scripts and what its builds made are no package's.
        if os.path.realpath(path).startswith(source + "/") or "/build-dist/" in path:
            continue
        package = owner(path)
        if package is None:
            print(f"{kind} {path}, which no package holds: a clean machine lacks it")
            failed = 1
        elif package not in closure:
            print(f"{kind} {path}, of the package {package}, which the groups run and dist "
                  "do not install")
            failed = 1
print(f"{len([p for p in ran if p])} programs run and {len([p for p in found if p])} tools found,"
      " each from a package of the groups run and dist or of every Debian system"
      if not failed else "make dist needs what the groups run and dist do not install")
sys.exit(failed)
PYTHON
