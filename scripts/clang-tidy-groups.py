# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy over the files listed by clang-tidy.sh, several files of the same compile
# command at a time: a group's files are included by one generated source, so the Qt and
# GoogleTest headers they share are read and walked once for the group instead of once a
# file. A group with any output (a finding, or files that do not go together - two
# definitions of one name in unnamed namespaces, say) is checked again file by file, and
# only those single-file runs count, so the verdict is that of checking each file alone.
import concurrent.futures, hashlib, json, os, re, subprocess, sys

FINDING = re.compile(r"^(.+?):\d+:\d+: (?:warning|error): ")

def main():
    db_dir, files_path, tmp, passed_dir, header_filter, settings_key, jobs, group_size = sys.argv[1:9]
    jobs, group_size = int(jobs), int(group_size)
    build_dir = os.environ["build_dir"]
    entries = {os.path.join(e["directory"], e["file"]): e for e in json.load(open(os.path.join(db_dir, "compile_commands.json")))}
    items = []  # (path, object, pch, command hash), longest first as listed
    for line in open(files_path):
        path, obj, pch, command = line.rstrip("\n").split("\t")
        items.append((path, obj, pch, command))

    def passed_key(obj, pch, command):
        targets = [obj] + ([] if pch == "-" else [pch])
        try:
            deps = subprocess.run(["ninja", "-t", "deps", *targets], cwd=build_dir, capture_output=True, text=True, check=True).stdout
        except (subprocess.CalledProcessError, OSError):
            return None
        lines = deps.splitlines()
        if sum(1 for l in lines if l.endswith("(VALID)")) != len(targets):
            return None
        h = hashlib.sha256(f"{settings_key} {command}\n".encode())
        for name in sorted({l.strip() for l in lines if l.startswith(" ")}):
            try:
                h.update(name.encode() + b"\0" + hashlib.sha256(open(os.path.join(build_dir, name), "rb").read()).digest())
            except OSError:
                return None
        return h.hexdigest()

    todo, keys = [], {}
    for path, obj, pch, command in items:
        key = passed_key(obj, pch, command)
        keys[path] = key
        if key and os.path.exists(os.path.join(passed_dir, key)):
            continue
        todo.append(path)

    def args_of(path):
        e = entries[path]
        args = list(e["arguments"])
        out = []
        i = 0
        while i < len(args):
            if args[i] == "-o":
                i += 2
                continue
            if args[i] == "-c":
                i += 2 if i + 1 < len(args) and os.path.join(e["directory"], args[i + 1]) == path else 1
                continue
            if os.path.join(e["directory"], args[i]) == path:
                i += 1
                continue
            out.append(args[i])
            i += 1
        return e["directory"], out

    groups = {}
    order = []
    for path in todo:
        directory, args = args_of(path)
        k = (directory, tuple(args))
        if k not in groups:
            groups[k] = []
            order.append(k)
        groups[k].append(path)
    unity_entries, units = [], []
    # The generated sources live in the build folder, below the repository's .clang-tidy,
    # which clang-tidy looks up from the file it checks.
    unity_dir = os.path.join(os.path.dirname(passed_dir), "unity")
    os.makedirs(unity_dir, exist_ok=True)
    for k in order:
        members = groups[k]
        for start in range(0, len(members), group_size):
            chunk = members[start:start + group_size]
            if len(chunk) == 1:
                units.append((chunk[0], chunk))
                continue
            name = os.path.join(unity_dir, f"u{len(units)}.cpp")
            with open(name, "w") as f:
                for m in chunk:
                    f.write(f'#include "{m}"\n')
            directory, args = k
            unity_entries.append({"directory": directory, "file": name, "arguments": list(args) + ["-c", name]})
            units.append((name, chunk))
    unity_db = os.path.join(tmp, "unitydb")
    os.makedirs(unity_db, exist_ok=True)
    json.dump(list(entries.values()) + unity_entries, open(os.path.join(unity_db, "compile_commands.json"), "w"))

    def tidy(source, grouped):
        r = subprocess.run(["clang-tidy-14", "-p", unity_db, "--quiet", "--use-color=false",
                            f"--header-filter={header_filter}", "--extra-arg=-Wno-everything", source],
                           capture_output=True, text=True)
        lines = (r.stdout + r.stderr).splitlines()
        if grouped:
            # The generated source's own lines (it includes .cpp files, which
            # bugprone-suspicious-include reports) are no finding; anything else is.
            findings = [l for l in lines if FINDING.match(l) and FINDING.match(l).group(1) != source]
            return not findings and not any("Error while processing" in l for l in lines), ""
        text = "\n".join(l for l in lines if not (l.endswith(" warnings generated.") or l.endswith(" warning generated.")))
        return r.returncode == 0, text

    failed = {}
    def mark(path):
        if keys.get(path):
            open(os.path.join(passed_dir, keys[path]), "w").close()

    def run_unit(unit):
        source, chunk = unit
        ok, text = tidy(source, len(chunk) > 1)
        if ok:
            for m in chunk:
                mark(m)
            return []
        if len(chunk) == 1:
            failed[chunk[0]] = text
            return []
        return chunk

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        again = [m for result in pool.map(run_unit, units) for m in result]
        for _ in pool.map(run_unit, [(m, [m]) for m in again]):
            pass
    print(f"clang-tidy: {len(todo)} files to check in {len(units)} runs, {len(again)} checked again alone")
    for path in sorted(failed):
        print(failed[path])
    sys.exit(1 if failed else 0)

main()
