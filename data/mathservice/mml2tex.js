'use strict';
// MathML to LaTeX that reads back (through the TeX reader of this service) as the same
// expression: every token, space, prime, typeface, fence and script is kept, and nothing is
// added (no parentheses around scripted bases, no \left or \right that would need a partner).
// The MathML is read by MathJax's own MathML reader, so comments, entities and namespaces are
// dealt with before anything is written.

const FUNCTIONS = new Set([
    'arccos', 'arcsin', 'arctan', 'arg', 'cos', 'cosh', 'cot', 'coth', 'csc', 'deg', 'det',
    'dim', 'exp', 'gcd', 'hom', 'inf', 'ker', 'lg', 'lim', 'liminf', 'limsup', 'ln', 'log',
    'max', 'min', 'Pr', 'sec', 'sin', 'sinh', 'sup', 'tan', 'tanh',
]);

const SYMBOLS = {
    '\u03B1': '\\alpha', '\u03B2': '\\beta', '\u03B3': '\\gamma', '\u03B4': '\\delta',
    '\u03B5': '\\epsilon', '\u03F5': '\\epsilon', '\u03B6': '\\zeta', '\u03B7': '\\eta',
    '\u03B8': '\\theta', '\u03D1': '\\vartheta', '\u03B9': '\\iota', '\u03BA': '\\kappa',
    '\u03BB': '\\lambda', '\u03BC': '\\mu', '\u03BD': '\\nu', '\u03BE': '\\xi', '\u03C0': '\\pi',
    '\u03D6': '\\varpi', '\u03C1': '\\rho', '\u03F1': '\\varrho', '\u03C3': '\\sigma',
    '\u03C2': '\\varsigma', '\u03C4': '\\tau', '\u03C5': '\\upsilon', '\u03C6': '\\phi',
    '\u03D5': '\\phi', '\u03C7': '\\chi', '\u03C8': '\\psi', '\u03C9': '\\omega',
    '\u0393': '\\Gamma', '\u0394': '\\Delta', '\u0398': '\\Theta', '\u039B': '\\Lambda',
    '\u039E': '\\Xi', '\u03A0': '\\Pi', '\u03A3': '\\Sigma', '\u03A5': '\\Upsilon',
    '\u03A6': '\\Phi', '\u03A8': '\\Psi', '\u03A9': '\\Omega',
    '\u221E': '\\infty', '\u2202': '\\partial', '\u2207': '\\nabla', '\u2200': '\\forall',
    '\u2203': '\\exists', '\u2205': '\\emptyset', '\u2211': '\\sum', '\u220F': '\\prod',
    '\u222B': '\\int', '\u222C': '\\iint', '\u222E': '\\oint', '\u00B1': '\\pm',
    '\u2212': '-', '\u2213': '\\mp', '\u00D7': '\\times', '\u00F7': '\\div', '\u22C5': '\\cdot',
    '\u2264': '\\le', '\u2265': '\\ge', '\u2260': '\\ne', '\u2248': '\\approx',
    '\u2261': '\\equiv', '\u221D': '\\propto', '\u2208': '\\in', '\u2209': '\\notin',
    '\u2282': '\\subset', '\u2286': '\\subseteq', '\u222A': '\\cup', '\u2229': '\\cap',
    '\u2192': '\\to', '\u21D2': '\\Rightarrow', '\u21D4': '\\Leftrightarrow',
    '\u2190': '\\leftarrow', '\u22EF': '\\cdots', '\u2026': '\\ldots', '\u2218': '\\circ',
    '\u00AC': '\\neg', '\u2227': '\\wedge', '\u2228': '\\vee', '\u27E8': '\\langle',
    '\u27E9': '\\rangle', '\u2016': '\\|', '\u2225': '\\parallel', '\u22A5': '\\perp',
    '\u2220': '\\angle', '\u00B0': '^{\\circ}',
};

// Characters TeX gives a meaning of its own; written escaped.
const SPECIAL = {
    '{': '\\{', '}': '\\}', '#': '\\#', '%': '\\%', '&': '\\&', '$': '\\$', '_': '\\_',
    '\\': '\\backslash', '~': '\\sim', '^': '\\hat{}',
};

// The accents of TeX by the character the MathML puts over or under the base.
const OVER = {
    '^': 'hat', '\u02C6': 'hat', '\u0302': 'hat', '\u00AF': 'bar', '\u02C9': 'bar',
    '\u0304': 'bar', '\u2192': 'vec', '\u20D7': 'vec', '\u02D9': 'dot', '\u0307': 'dot',
    '\u00A8': 'ddot', '\u0308': 'ddot', '~': 'tilde', '\u02DC': 'tilde', '\u0303': 'tilde',
    '\u02C7': 'check', '\u00B4': 'acute', '`': 'grave', '\u02D8': 'breve',
    '\u2015': 'overline', '\u203E': 'overline', '\u23DE': 'overbrace', '\u2190': 'overleftarrow',
};
const UNDER = { '\u2015': 'underline', '_': 'underline', '\u23DF': 'underbrace' };

const VARIANTS = {
    bold: 'mathbf', italic: 'mathit', 'bold-italic': 'boldsymbol', 'double-struck': 'mathbb',
    script: 'mathscr', 'bold-script': 'mathscr', fraktur: 'mathfrak', 'bold-fraktur': 'mathfrak',
    'sans-serif': 'mathsf', 'bold-sans-serif': 'mathsf', 'sans-serif-italic': 'mathsf',
    monospace: 'mathtt', normal: 'mathrm',
};

const SPACES = [
    [-0.167, '\\!'], [0.167, '\\,'], [0.222, '\\:'], [0.278, '\\;'], [1, '\\quad'], [2, '\\qquad'],
];

function text(node) {
    if (node.isToken) {
        return node.getText();
    }
    return node.childNodes.map(text).join('');
}

function children(node) {
    const list = [];
    for (const child of node.childNodes || []) {
        if (!child) {
            continue;
        }
        if (child.isInferred) {
            list.push(...children(child));
        } else {
            list.push(child);
        }
    }
    return list;
}

function explicit(node, name) {
    const value = node.attributes ? node.attributes.getExplicit(name) : undefined;
    return value === undefined || value === null ? '' : String(value);
}

function symbol(ch) {
    if (SPECIAL[ch] !== undefined) {
        return SPECIAL[ch];
    }
    return SYMBOLS[ch] !== undefined ? SYMBOLS[ch] : ch;
}

// A macro name followed by a letter needs a space to end it.
function join(parts) {
    let out = '';
    for (const part of parts) {
        if (!part) {
            continue;
        }
        if (/\\[A-Za-z]+$/.test(out) && /^[A-Za-z]/.test(part)) {
            out += ' ';
        }
        out += part;
    }
    return out;
}

function textMode(str) {
    return str.replace(/[\\{}#%&$_^~]/g, (c) => ({
        '\\': '\\textbackslash{}', '^': '\\^{}', '~': '\\~{}',
    }[c] || '\\' + c));
}

function width(node) {
    const raw = explicit(node, 'width').trim();
    const m = /^(-?[0-9.]+)\s*(em|ex|mu|pt|px)?$/.exec(raw);
    if (!m) {
        const named = {
            veryverythinmathspace: 1, verythinmathspace: 2, thinmathspace: 3,
            mediummathspace: 4, thickmathspace: 5, verythickmathspace: 6,
            veryverythickmathspace: 7,
        };
        return named[raw] ? named[raw] / 18 : 0;
    }
    const value = parseFloat(m[1]);
    const unit = m[2] || 'em';
    return value * ({ em: 1, ex: 0.5, mu: 1 / 18, pt: 0.1, px: 1 / 16 }[unit]);
}

function space(node) {
    const w = width(node);
    if (w === 0) {
        return explicit(node, 'linebreak') === 'newline' ? '\\\\' : '';
    }
    for (const [size, macro] of SPACES) {
        if (Math.abs(w - size) < 0.01) {
            return macro;
        }
    }
    return '\\hspace{' + Number(w.toFixed(3)) + 'em}';
}

function typeface(node, body, letters) {
    const variant = explicit(node, 'mathvariant');
    if (!variant || (variant === 'italic' && letters.length === 1)
        || (variant === 'normal' && letters.length > 1 && node.kind === 'mi')) {
        return body;
    }
    if (variant === 'normal' && node.kind !== 'mi') {
        return body;
    }
    const macro = VARIANTS[variant];
    return macro ? '\\' + macro + '{' + body + '}' : body;
}

function identifier(node) {
    const str = text(node);
    if (str.length > 1 && [...str].length > 1) {
        if (FUNCTIONS.has(str)) {
            return '\\' + str;
        }
        if (/^[A-Za-z]+$/.test(str)) {
            return '\\operatorname{' + str + '}';
        }
        return '\\mathrm{' + [...str].map(symbol).join('') + '}';
    }
    return typeface(node, symbol(str), str);
}

function number(node) {
    const str = text(node);
    const body = [...str].map((c) => (/[0-9.,]/.test(c) ? c : symbol(c))).join('');
    const variant = explicit(node, 'mathvariant');
    const macro = VARIANTS[variant];
    return macro && variant !== 'normal' ? '\\' + macro + '{' + body + '}' : body;
}

function operator(node) {
    const str = text(node);
    if (str === '\u2061' || str === '\u2062' || str === '\u2063' || str === '\u2064') {
        return '';
    }
    if (FUNCTIONS.has(str)) {
        return '\\' + str;
    }
    if ([...str].length > 1) {
        if (/^[A-Za-z]+$/.test(str)) {
            return '\\operatorname{' + str + '}';
        }
        return join([...str].map(symbol));
    }
    if (str === '\u2032') {
        return "'";
    }
    return typeface(node, symbol(str), str);
}

// A base or script: a single token as it is, anything else in braces.
function group(node) {
    const body = write(node);
    if (node.isToken && [...text(node)].length <= 1 && !/^\\[a-z]+\{/.test(body)) {
        return body === '' ? '{}' : body;
    }
    if (/^\\[A-Za-z]+$/.test(body) || /^[A-Za-z0-9]$/.test(body)) {
        return body;
    }
    return '{' + body + '}';
}

function arg(node) {
    return '{' + write(node) + '}';
}

function isPrimes(node) {
    return node && node.kind === 'mo' && /^[\u2032\u2033\u2034']+$/.test(text(node));
}

function primes(node) {
    let count = 0;
    for (const c of text(node)) {
        count += { '\u2032': 1, "'": 1, '\u2033': 2, '\u2034': 3 }[c];
    }
    return "'".repeat(count);
}

function isLargeOperator(node) {
    let core = node;
    while (core && !core.isToken && children(core).length === 1) {
        core = children(core)[0];
    }
    if (!core || !core.isToken) {
        return false;
    }
    const str = text(core);
    return /^[\u2211\u220F\u2210\u222B-\u2233\u22C0-\u22C3\u2A00-\u2A06]$/.test(str)
        || FUNCTIONS.has(str);
}

function scripts(base, sub, sup) {
    let out = group(base);
    if (sub) {
        out += '_' + group(sub);
    }
    if (sup) {
        out += isPrimes(sup) ? primes(sup) : '^' + group(sup);
    }
    return out;
}

function underOver(node, kind) {
    const [base, first, second] = children(node);
    if (kind === 'mover' && first && first.isToken && OVER[text(first)]) {
        return '\\' + OVER[text(first)] + arg(base);
    }
    if (kind === 'munder' && first && first.isToken && UNDER[text(first)]) {
        return '\\' + UNDER[text(first)] + arg(base);
    }
    if (isLargeOperator(base)) {
        const under = kind === 'mover' ? null : first;
        const over = kind === 'mover' ? first : second;
        let out = write(base) + '\\limits';
        if (under) {
            out += '_' + arg(under);
        }
        if (over) {
            out += '^' + arg(over);
        }
        return out;
    }
    if (kind === 'munder') {
        return '\\underset' + arg(first) + arg(base);
    }
    if (kind === 'mover') {
        return '\\overset' + arg(first) + arg(base);
    }
    return '\\underset' + arg(first) + '{\\overset' + arg(second) + arg(base) + '}';
}

function multiscripts(node) {
    const list = children(node);
    const base = list[0];
    const post = [];
    const pre = [];
    let target = post;
    for (const child of list.slice(1)) {
        if (child.kind === 'mprescripts') {
            target = pre;
        } else {
            target.push(child);
        }
    }
    const none = (n) => !n || n.kind === 'none';
    let out = '';
    if (pre.length) {
        const sub = pre[0];
        const sup = pre[1];
        out = '\\prescript{' + (none(sup) ? '' : write(sup)) + '}{' + (none(sub) ? '' : write(sub))
            + '}' + arg(base);
    } else {
        out = group(base);
    }
    for (let i = 0; i < post.length; i += 2) {
        if (!none(post[i])) {
            out += '_' + group(post[i]);
        }
        if (!none(post[i + 1])) {
            out += '^' + group(post[i + 1]);
        }
    }
    return out;
}

function table(node) {
    const rows = children(node).map((row) => {
        const cells = children(row).filter((c) => c.kind === 'mtd');
        return cells.map((cell) => write(cell)).join(' & ');
    });
    return '\\begin{matrix}' + rows.join(' \\\\ ') + '\\end{matrix}';
}

function fenced(node) {
    const open = node.attributes.getExplicit('open');
    const close = node.attributes.getExplicit('close');
    const separators = (node.attributes.getExplicit('separators') ?? ',').replace(/\s/g, '');
    const parts = [symbol(open ?? '(')];
    children(node).forEach((child, i) => {
        if (i > 0 && separators) {
            parts.push(symbol(separators[Math.min(i - 1, separators.length - 1)]));
        }
        parts.push(write(child));
    });
    parts.push(symbol(close ?? ')'));
    return join(parts);
}

function write(node) {
    if (!node) {
        return '';
    }
    const kind = node.kind;
    const list = children(node);
    switch (kind) {
    case 'mi':
        return identifier(node);
    case 'mn':
        return number(node);
    case 'mo':
        return operator(node);
    case 'mtext':
        return '\\text{' + textMode(text(node)) + '}';
    case 'ms':
        return '\\text{"' + textMode(text(node)) + '"}';
    case 'mspace':
        return space(node);
    case 'mfrac': {
        const thickness = explicit(node, 'linethickness');
        if (thickness === '0' || thickness === '0px' || thickness === '0pt') {
            return '\\genfrac{}{}{0pt}{}' + arg(list[0]) + arg(list[1]);
        }
        return '\\frac' + arg(list[0]) + arg(list[1]);
    }
    case 'msqrt':
        return '\\sqrt{' + join(list.map(write)) + '}';
    case 'mroot':
        return '\\sqrt[' + write(list[1]) + ']' + arg(list[0]);
    case 'msup':
        return scripts(list[0], null, list[1]);
    case 'msub':
        return scripts(list[0], list[1], null);
    case 'msubsup':
        return scripts(list[0], list[1], list[2]);
    case 'munder':
    case 'mover':
    case 'munderover':
        return underOver(node, kind);
    case 'mmultiscripts':
        return multiscripts(node);
    case 'mfenced':
        return fenced(node);
    case 'mtable':
        return table(node);
    case 'mphantom':
        return '\\phantom{' + join(list.map(write)) + '}';
    case 'none':
    case 'mprescripts':
    case 'annotation':
    case 'annotation-xml':
        return '';
    case 'semantics':
    case 'maction':
        return write(list[0]);
    case 'mstyle': {
        const body = join(list.map(write));
        const macro = VARIANTS[explicit(node, 'mathvariant')];
        return macro && explicit(node, 'mathvariant') !== 'normal'
            ? '\\' + macro + '{' + body + '}' : body;
    }
    default:
        return join(list.map(write));
    }
}

// `parse` turns MathML text into MathJax's internal tree.
// The MathML element alone: no XML declaration, document type, processing instruction or
// comment around or inside it (the reader wants one element and nothing else).
function bare(mathml) {
    return mathml.replace(/<\?[\s\S]*?\?>/g, '')
        .replace(/<!DOCTYPE[^>[]*(\[[\s\S]*?\])?\s*>/gi, '')
        .replace(/<!--[\s\S]*?-->/g, '')
        .trim();
}

function mmlToTex(mathml, parse) {
    // The reader trims the spaces at the ends of a token, but print shows the spaces around
    // the words of a text: they are kept as no-break spaces, which it leaves alone.
    const spaced = bare(mathml).replace(/(<(?:[A-Za-z_][\w.-]*:)?mtext\b[^>]*>)([^<]*)(?=<)/g,
        (all, open, body) => open + body.replace(/^[ \t\r\n]+|[ \t\r\n]+$/g,
            (space) => '\u00A0'.repeat(space.length > 0 ? 1 : 0)));
    const root = parse(spaced);
    return write(root).replace(/\s+/g, (s) => (s.includes('\n') ? ' ' : s)).trim();
}

// ---- AsciiMath, the plain-text notation of the same expression ----

const ASCII_SYMBOLS = {
    '\u03B1': 'alpha', '\u03B2': 'beta', '\u03B3': 'gamma', '\u03B4': 'delta',
    '\u03B5': 'epsilon', '\u03F5': 'epsilon', '\u03B6': 'zeta', '\u03B7': 'eta',
    '\u03B8': 'theta', '\u03B9': 'iota', '\u03BA': 'kappa', '\u03BB': 'lambda', '\u03BC': 'mu',
    '\u03BD': 'nu', '\u03BE': 'xi', '\u03C0': 'pi', '\u03C1': 'rho', '\u03C3': 'sigma',
    '\u03C4': 'tau', '\u03C5': 'upsilon', '\u03C6': 'phi', '\u03D5': 'phi', '\u03C7': 'chi',
    '\u03C8': 'psi', '\u03C9': 'omega', '\u0393': 'Gamma', '\u0394': 'Delta', '\u0398': 'Theta',
    '\u039B': 'Lambda', '\u039E': 'Xi', '\u03A0': 'Pi', '\u03A3': 'Sigma', '\u03A6': 'Phi',
    '\u03A8': 'Psi', '\u03A9': 'Omega',
    '\u2264': '<=', '\u2265': '>=', '\u2260': '!=', '\u00D7': 'xx', '\u00F7': '-:',
    '\u22C5': '*', '\u00B1': '+-', '\u2212': '-', '\u2192': '->', '\u221E': 'oo',
    '\u2211': 'sum', '\u222B': 'int', '\u222E': 'oint', '\u220F': 'prod', '\u2208': 'in',
    '\u2209': '!in', '\u2282': 'sub', '\u2286': 'sube', '\u222A': 'uu', '\u2229': 'nn',
    '\u2202': 'del', '\u2207': 'grad', '\u2248': '~~', '\u2261': '-=', '\u2200': 'AA',
    '\u2203': 'EE', '\u21D2': '=>', '\u21D4': '<=>', '\u2218': '@', '\u2205': 'O/',
    '\u2032': "'", '\u2026': '...', '\u22EF': 'cdots', '\u221D': 'prop', '\u00AC': 'neg',
    '\u2227': '^^', '\u2228': 'vv', '\u27E8': '(:', '\u27E9': ':)', '\u2220': '/_',
    '\u22A5': '_|_', '\u00B0': '^circ',
};

const ASCII_OVER = {
    '^': 'hat', '\u02C6': 'hat', '\u00AF': 'bar', '\u02C9': 'bar', '\u203E': 'bar',
    '\u2015': 'bar', '\u2192': 'vec', '\u20D7': 'vec', '\u02D9': 'dot', '\u00A8': 'ddot',
    '~': 'tilde', '\u02DC': 'tilde', '\u23DE': 'obrace',
};
const ASCII_UNDER = { '\u2015': 'ul', '_': 'ul', '\u23DF': 'ubrace' };

const ASCII_VARIANTS = {
    bold: 'bb', 'double-struck': 'bbb', script: 'cc', fraktur: 'fr', 'sans-serif': 'sf',
    monospace: 'tt',
};

function asciiSymbol(ch) {
    return ASCII_SYMBOLS[ch] !== undefined ? ASCII_SYMBOLS[ch] : ch;
}

// Writes the parts with a space where two names or a name and a letter would run together.
function asciiJoin(parts) {
    let out = '';
    for (const part of parts) {
        if (!part) {
            continue;
        }
        if (/[A-Za-z0-9]$/.test(out) && /^[A-Za-z0-9]/.test(part)) {
            out += ' ';
        }
        out += part;
    }
    return out;
}

function asciiGroup(node) {
    const body = ascii(node);
    if (/^[A-Za-z]+$/.test(body) && (node.isToken || /^[A-Za-z]$/.test(body))) {
        return body;
    }
    if (/^[0-9.]+$/.test(body) || [...body].length === 1) {
        return body === '' ? '()' : body;
    }
    return '(' + body + ')';
}

function asciiToken(node) {
    const str = text(node);
    if (str === '\u2061' || str === '\u2062' || str === '\u2063' || str === '\u2064') {
        return '';
    }
    const body = [...str].length > 1 && /^[A-Za-z]+$/.test(str)
        ? (FUNCTIONS.has(str) || node.kind !== 'mi' ? str : 'text(' + str + ')')
        : [...str].map(asciiSymbol).join('');
    const variant = explicit(node, 'mathvariant');
    const macro = ASCII_VARIANTS[variant];
    return macro ? macro + '(' + body + ')' : body;
}

function asciiScripts(base, sub, sup) {
    let out = asciiGroup(base);
    if (sub) {
        out += '_' + asciiGroup(sub);
    }
    if (sup) {
        out += isPrimes(sup) ? primes(sup) : '^' + asciiGroup(sup);
    }
    return out;
}

function ascii(node) {
    if (!node) {
        return '';
    }
    const kind = node.kind;
    const list = children(node);
    switch (kind) {
    case 'mi':
    case 'mn':
    case 'mo':
        return asciiToken(node);
    case 'mtext':
    case 'ms':
        return text(node).trim() ? 'text(' + text(node) + ')' : ' ';
    case 'mspace':
        return width(node) >= 1 ? 'quad' : (width(node) >= 0.15 ? '\\ ' : '');
    case 'mfrac':
        return asciiGroup(list[0]) + '/' + asciiGroup(list[1]);
    case 'msqrt':
        return 'sqrt(' + asciiJoin(list.map(ascii)) + ')';
    case 'mroot':
        return 'root(' + ascii(list[1]) + ')(' + ascii(list[0]) + ')';
    case 'msup':
        return asciiScripts(list[0], null, list[1]);
    case 'msub':
        return asciiScripts(list[0], list[1], null);
    case 'msubsup':
        return asciiScripts(list[0], list[1], list[2]);
    case 'mover':
        if (list[1] && list[1].isToken && ASCII_OVER[text(list[1])]) {
            return ASCII_OVER[text(list[1])] + '(' + ascii(list[0]) + ')';
        }
        return isLargeOperator(list[0]) ? asciiScripts(list[0], null, list[1])
            : 'overset(' + ascii(list[1]) + ')(' + ascii(list[0]) + ')';
    case 'munder':
        if (list[1] && list[1].isToken && ASCII_UNDER[text(list[1])]) {
            return ASCII_UNDER[text(list[1])] + '(' + ascii(list[0]) + ')';
        }
        return isLargeOperator(list[0]) ? asciiScripts(list[0], list[1], null)
            : 'underset(' + ascii(list[1]) + ')(' + ascii(list[0]) + ')';
    case 'munderover':
        return asciiScripts(list[0], list[1], list[2]);
    case 'mtable': {
        const rows = list.map((row) => '(' + children(row).filter((c) => c.kind === 'mtd')
            .map(ascii).join(',') + ')').join(',');
        // Inside brackets of print the rows are the matrix; alone it takes invisible ones.
        const siblings = node.parent ? children(node.parent) : [];
        const before = siblings[siblings.indexOf(node) - 1];
        const bracketed = before && before.kind === 'mo' && /^[([{|‖]$/.test(text(before));
        return bracketed ? rows : '{:' + rows + ':}';
    }
    case 'mfenced': {
        const open = node.attributes.getExplicit('open') ?? '(';
        const close = node.attributes.getExplicit('close') ?? ')';
        return asciiSymbol(open) + list.map(ascii).join(',') + asciiSymbol(close);
    }
    case 'mmultiscripts': {
        const [base, ...rest] = list;
        const at = rest.findIndex((c) => c.kind === 'mprescripts');
        const post = at < 0 ? rest : rest.slice(0, at);
        const pre = at < 0 ? [] : rest.slice(at + 1);
        const none = (n) => !n || n.kind === 'none';
        let out = '';
        if (pre.length) {
            out = '{::}' + (none(pre[0]) ? '' : '_' + asciiGroup(pre[0]))
                + (none(pre[1]) ? '' : '^' + asciiGroup(pre[1]));
        }
        out = asciiJoin([out, asciiGroup(base)]);
        for (let i = 0; i < post.length; i += 2) {
            out += (none(post[i]) ? '' : '_' + asciiGroup(post[i]))
                + (none(post[i + 1]) ? '' : '^' + asciiGroup(post[i + 1]));
        }
        return out;
    }
    case 'none':
    case 'mprescripts':
    case 'mphantom':
    case 'annotation':
    case 'annotation-xml':
        return '';
    case 'semantics':
    case 'maction':
        return ascii(list[0]);
    default:
        return asciiJoin(list.map(ascii));
    }
}

function mmlToAscii(mathml, parse) {
    return ascii(parse(bare(mathml))).replace(/\s+/g, ' ').trim();
}

module.exports = { mmlToTex, mmlToAscii };
