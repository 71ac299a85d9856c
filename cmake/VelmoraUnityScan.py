#!/usr/bin/env python3
"""Chooses which sources of a unity-built target share a unity batch.

A unity batch is one translation unit, so what one file declares for itself
reaches the files after it. Much of that becomes a compile error (the same
internal name defined twice), but some changes meaning without a word: a
file-scope `using namespace` changes lookup in the files after it, a macro
rewrites them, a pragma changes their code generation, and two internal
functions of the same name but different parameters become overloads, so a
call may pick the other file's one. Files doing the first three compile
alone; files whose internal names (or names brought in by a
using-declaration, unless it brings in the same entity) meet go into
different batches.

usage: VelmoraUnityScan.py [--check] <batch size> <manifest> <output.cmake>
The manifest holds one "<target>\t<source>" line per source; the output
puts each batch's sources in one UNITY_GROUP and says, for each source that
compiles alone, why. With --check the output is only rewritten when it
changed, and then the script fails, so that the build stops and the next
one re-configures.
"""
import re
import sys
from collections import OrderedDict


LEXEME = re.compile(r'//[^\n]*|/\*.*?\*/|(?<![\w])R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"'
                    r"|(?<![\w])'(?:\\.|[^'\\\n])*'", re.S)


def strip_comments_and_literals(text):
    def blank(m):
        lexeme = m.group(0)
        if lexeme.startswith('//'):
            return ''
        if lexeme.startswith('/*'):
            return ' '
        return '""'
    return LEXEME.sub(blank, text)


KEYWORDS = set('if for while switch return sizeof decltype alignof static_assert operator noexcept alignas '
               'const constexpr static inline void int unsigned bool char float double auto'.split())


def declared_name(head):
    head = re.sub(r'\btemplate\s*<[^;{]*?>\s*', '', head).strip()
    head = re.sub(r'__attribute__\s*\(\(.*?\)\)', '', head).strip()
    m = re.match(r'(?:(?:enum\s+(?:class|struct)|struct|class|union|enum)\s+)(?:alignas\s*\([^)]*\)\s*)?([A-Za-z_]\w*)',
                 head)
    if m:
        return m.group(1)
    m = re.match(r'using\s+([A-Za-z_]\w*)\s*=', head)
    if m:
        return m.group(1)
    if re.match(r'(using|namespace|extern|friend|typedef)\b', head):
        m = re.match(r'typedef\b.*?([A-Za-z_]\w*)\s*(?:\[[^\]]*\])*$', head, re.S)
        return m.group(1) if m and head.startswith('typedef') else None
    eq = head.find('=')
    for m in re.finditer(r'([A-Za-z_~][\w:]*)\s*\(', head):
        if eq >= 0 and m.start() > eq:
            break
        name = m.group(1).split('::')[-1]
        if name not in KEYWORDS:
            return name
    m = re.search(r'([A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)*(?:=|\{|$)', head if eq < 0 else head[:eq + 1])
    if m and m.group(1) not in KEYWORDS:
        return m.group(1)
    return None


def scan(text):
    """Returns (reasons this file must compile alone, its internal names)."""
    reasons = []
    if re.search(r'(?m)^\s*#\s*(define|undef)\b', text):
        reasons.append('defines macros')
    if re.search(r'(?m)^\s*#\s*pragma\b(?!\s+once\b)', text):
        reasons.append('sets pragmas')
    if re.search(r'\.moc"|moc_', text):
        reasons.append('includes moc output')
    s = strip_comments_and_literals(text)
    # Preprocessor lines carry no declarations and may hold unbalanced text.
    s = re.sub(r'(?m)^\s*#.*(\\\n.*)*$', ' ', s)
    names = {}  # name -> what it means (a file's own internal name means itself)
    stack = []  # 'anon', 'ns' or 'other' for each open brace
    head_start = 0
    at_namespace_scope = True
    for brace in re.finditer(r'[{};]', s):
        i, c = brace.start(), brace.group(0)
        head = ' '.join(s[head_start:i].split())
        if c == '{':
            kind = 'other'
            if re.search(r'(^|\s)namespace$', head):
                kind = 'anon'
            elif re.search(r'(^|\s)namespace\s+[\w:]+$', head) or re.fullmatch(r'extern\s*""', head):
                kind = 'ns'
            elif at_namespace_scope and head:
                internal_declaration(head, stack, names)
            stack.append(kind)
        elif c == ';' and at_namespace_scope and head:
            if re.match(r'using\s+namespace\b', head):
                reasons.append('uses a namespace at file scope') if 'uses a namespace at file scope' not in reasons else None
            elif re.match(r'using\s+(typename\s+)?[\w:]*::\w+$', head):
                # The same entity brought in by several files is one
                # declaration; another meaning of the name is a clash.
                names[head.rsplit(':', 1)[-1]] = head
            else:
                internal_declaration(head, stack, names)
        elif c == '}' and stack:
            stack.pop()
        at_namespace_scope = all(k in ('anon', 'ns') for k in stack)
        head_start = i + 1
    return reasons, names


def internal_declaration(head, stack, names):
    # Names with internal linkage: inside an unnamed namespace, static, or
    # const at namespace scope (unless extern).
    is_static = re.match(r'(static|(inline\s+)?const(expr)?)\b', head) is not None
    in_unnamed = 'anon' in stack
    if in_unnamed or is_static:
        name = declared_name(re.sub(r'^(static|inline|constexpr|const)\s+', '', head))
        if name:
            names[name] = None


def clashes(names, taken):
    return any(name in taken and taken[name] != meaning for name, meaning in names.items())


def choose(manifest_lines, batch_size):
    targets = OrderedDict()
    for line in manifest_lines:
        line = line.rstrip('\n')
        if not line:
            continue
        target, source = line.split('\t', 1)
        targets.setdefault(target, []).append(source)
    out = []
    for target, sources in targets.items():
        # First fit: each source joins the first batch with room whose
        # sources declare nothing it clashes with.
        batches = []  # (sources, the names they declare and what each means)
        for source in sources:
            try:
                with open(source, encoding='utf-8', errors='replace') as f:
                    text = f.read()
            except OSError:
                continue
            reasons, names = scan(text)
            if reasons:
                out.append('# %s compiles alone: %s\n' % (source.rsplit('/', 1)[-1], '; '.join(reasons)))
                continue
            for name in names:
                if names[name] is None:
                    names[name] = source
            for batch, taken in batches:
                if len(batch) < batch_size and not clashes(names, taken):
                    break
            else:
                batch, taken = [], {}
                batches.append((batch, taken))
            batch.append(source)
            for name, meaning in names.items():
                taken.setdefault(name, meaning)
        for number, (batch, _) in enumerate(batches):
            if len(batch) < 2:
                continue
            out.append('set_source_files_properties(%s TARGET_DIRECTORY %s PROPERTIES UNITY_GROUP %s_%d)\n'
                       % (' '.join('"%s"' % source for source in batch), target, target, number))
    return ''.join(out)


def main(argv):
    check = '--check' in argv
    args = [a for a in argv[1:] if a != '--check']
    batch_size, manifest, output = int(args[0]), args[1], args[2]
    with open(manifest, encoding='utf-8') as f:
        result = choose(f.readlines(), batch_size)
    try:
        with open(output, encoding='utf-8') as f:
            old = f.read()
    except OSError:
        old = None
    if old != result:
        with open(output, 'w', encoding='utf-8') as f:
            f.write(result)
        if check:
            sys.stderr.write('A source now declares what its unity batch would share; the unity batches '
                             'changed (%s). Build again: the build re-configures first.\n' % output)
            return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
