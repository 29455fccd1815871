'use strict';
// The program's math service: one request per line on stdin, one answer per line on stdout,
// both JSON. A request is {"id": n, "cmd": "...", ...}; its answer is {"id": n, "result": ...}
// or {"id": n, "error": "text", ...}. Requests are answered one at a time, in order.
//
// Commands:
//   version                                  -> {service, mathjax, sre}
//   tex2mml {latex, display}                 -> MathML, or an error with the reader's error id
//                                               (texId) and the position it stopped at
//   mml2tex {mathml}                         -> LaTeX
//   mml2ascii {mathml}                       -> AsciiMath
//   tex2svg {latex, display} / mml2svg {mathml, display}
//                                            -> {svg, width, height, depth} (sizes in ex)
//   enrich {mathml}                          -> the speech engine's enriched MathML
//   speech {mathml, domain, style, locale, markup, rate, pause, summary}
//                                            -> spoken text (markup "ssml" or "none"), or
//                                               the summary of the expression; rate and
//                                               pause (percent) shape SSML speech
//   braille {mathml, code}                   -> Nemeth Braille
//   hang                                     -> never answered (lets tests exercise time-outs)

const readline = require('readline');

const SERVICE_VERSION = '1.0';

let mj = null;
let sre = null;
let mmlToTex = null;
let mmlToAscii = null;
let loadError = '';

try {
    mj = loadMathJax();
    sre = require('speech-rule-engine');
    ({ mmlToTex, mmlToAscii } = require('./mml2tex.js'));
} catch (e) {
    loadError = 'The math service cannot load its packages (' + String(e.message).split('\n')[0]
        + '). Run scripts/install-deps, or "npm ci" in data/mathservice.';
}

// Upper-case Greek letters that TeX writes as Latin ones, and the other names of the
// equation dialect that TeX does not know.
function dialectMacros() {
    const greek = {
        Alpha: '\u0391', Beta: '\u0392', Epsilon: '\u0395', Zeta: '\u0396', Eta: '\u0397',
        Iota: '\u0399', Kappa: '\u039A', Mu: '\u039C', Nu: '\u039D', Omicron: '\u039F',
        Rho: '\u03A1', Tau: '\u03A4', Chi: '\u03A7', omicron: '\u03BF',
    };
    const macros = {};
    for (const [name, ch] of Object.entries(greek)) {
        macros[name] = '{\\mathrm{' + ch + '}}';
    }
    Object.assign(macros, {
        placeholder: '{\\square}',
        coloneq: '\\mathrel{\u2254}',
        eqcolon: '\\mathrel{\u2255}',
        rightangle: '\\mathord{\u221F}',
        degree: '{{}^{\\circ}}',
        R: '\\mathbb{R}',
        N: '\\mathbb{N}',
        Z: '\\mathbb{Z}',
        hash: '\\mathord{\\#}',
        mathratio: '\\mathrel{\u2236}',
        Proportion: '\\mathrel{\u2237}',
    });
    return macros;
}

function loadMathJax() {
    const { mathjax } = require('mathjax-full/js/mathjax.js');
    const { TeX } = require('mathjax-full/js/input/tex.js');
    const { MathML } = require('mathjax-full/js/input/mathml.js');
    const { liteAdaptor } = require('mathjax-full/js/adaptors/liteAdaptor.js');
    const { RegisterHTMLHandler } = require('mathjax-full/js/handlers/html.js');
    const { AllPackages } = require('mathjax-full/js/input/tex/AllPackages.js');
    const { SerializedMmlVisitor } = require('mathjax-full/js/core/MmlTree/SerializedMmlVisitor.js');
    const { STATE } = require('mathjax-full/js/core/MathItem.js');
    const TexParserClass = require('mathjax-full/js/input/tex/TexParser.js').default;
    // Every named entity (&InvisibleTimes;, &nbsp; ...) at hand, so that reading web MathML
    // never waits for a file to load.
    require('mathjax-full/js/util/entities/all.js');

    // The reader stops at the first error instead of writing it into the result; the
    // outermost parser's reading position is that error's position.
    const parse = TexParserClass.prototype.Parse;
    let depth = 0;
    TexParserClass.prototype.Parse = function () {
        depth += 1;
        try {
            return parse.call(this);
        } catch (e) {
            if (depth === 1 && e && e.texPosition === undefined) {
                e.texPosition = this.i;
            } else if (e && e.texPosition === undefined && e.innerPosition === undefined) {
                e.innerPosition = this.i;
            }
            throw e;
        } finally {
            depth -= 1;
        }
    };

    const adaptor = liteAdaptor();
    RegisterHTMLHandler(adaptor);
    const packages = AllPackages.filter((p) => p !== 'noerrors' && p !== 'noundefined'
        && p !== 'bussproofs');
    const texOptions = {
        packages,
        macros: dialectMacros(),
        formatError: (jax, error) => {
            throw error;
        },
    };
    const texDoc = mathjax.document('', { InputJax: new TeX(texOptions) });
    const mmlDoc = mathjax.document('', { InputJax: new MathML() });
    // The drawing documents load the SVG output and its fonts, which only pictures of
    // equations need: made at the first picture, so that Braille and speech start sooner.
    let svgDocs = null;
    const svg = () => {
        if (!svgDocs) {
            const { SVG } = require('mathjax-full/js/output/svg.js');
            svgDocs = {
                tex: mathjax.document('', {
                    InputJax: new TeX(texOptions),
                    OutputJax: new SVG({ fontCache: 'none' }),
                }),
                mml: mathjax.document('', {
                    InputJax: new MathML(),
                    OutputJax: new SVG({ fontCache: 'none' }),
                }),
            };
        }
        return svgDocs;
    };
    const visitor = new SerializedMmlVisitor();
    return { adaptor, texDoc, mmlDoc, svg, visitor, STATE };
}

// Rewrites the dialect's forms that are not plain macros: "\matrix[rows,cols]{a & b \\ c & d}"
// and "\color{default}" (the text colour).
function rewriteDialect(latex) {
    let out = latex.replace(/\\color\s*\{\s*default\s*\}/g, '');
    let start;
    while ((start = out.search(/\\matrix\s*\[[^\]]*\]\s*\{/)) >= 0) {
        const open = out.indexOf('{', start);
        let level = 0;
        let end = -1;
        for (let i = open; i < out.length; i++) {
            if (out[i] === '\\') {
                i++;
                continue;
            }
            if (out[i] === '{') {
                level++;
            } else if (out[i] === '}') {
                level--;
                if (level === 0) {
                    end = i;
                    break;
                }
            }
        }
        if (end < 0) {
            break;
        }
        out = out.slice(0, start) + '\\begin{matrix}' + out.slice(open + 1, end) + '\\end{matrix}'
            + out.slice(end + 1);
    }
    return out;
}

function texToMml(latex, display) {
    const node = mj.texDoc.convert(rewriteDialect(latex), { display: !!display, end: mj.STATE.CONVERT });
    return mj.visitor.visitTree(node);
}

function svgResult(container) {
    const svg = mj.adaptor.firstChild(container);
    const num = (text) => parseFloat(String(text || '0').replace('ex', '')) || 0;
    const style = mj.adaptor.getAttribute(svg, 'style') || '';
    const match = /vertical-align:\s*(-?[0-9.]+)ex/.exec(style);
    const depth = match ? -parseFloat(match[1]) : 0;
    return {
        svg: mj.adaptor.outerHTML(svg),
        width: num(mj.adaptor.getAttribute(svg, 'width')),
        height: num(mj.adaptor.getAttribute(svg, 'height')) - depth,
        depth,
    };
}

// The pauses of SSML speech lengthened or shortened by a factor in percent (100 leaves them).
function scalePauses(ssml, pause) {
    const factor = Number(pause);
    if (!Number.isFinite(factor) || factor < 0 || factor === 100) {
        return ssml;
    }
    return ssml.replace(/<break time="([0-9.]+)ms"\/>/g,
        (all, ms) => '<break time="' + Math.round(parseFloat(ms) * factor / 100) + 'ms"/>');
}

let engineKey = '';

async function setupEngine(options) {
    const key = JSON.stringify(options);
    if (key !== engineKey) {
        await sre.setupEngine(options);
        engineKey = key;
    }
}

const handlers = {
    version: async () => ({
        service: SERVICE_VERSION,
        mathjax: require('mathjax-full/package.json').version,
        sre: require('speech-rule-engine/package.json').version,
    }),
    tex2mml: async (req) => texToMml(String(req.latex || ''), req.display),
    mml2tex: async (req) => {
        const latex = mmlToTex(String(req.mathml || ''),
            (mml) => mj.mmlDoc.convert(mml, { end: mj.STATE.CONVERT }));
        if (!latex.trim()) {
            throw new Error('The MathML gives no LaTeX: it holds nothing to show.');
        }
        return latex;
    },
    mml2ascii: async (req) => {
        const text = mmlToAscii(String(req.mathml || ''),
            (mml) => mj.mmlDoc.convert(mml, { end: mj.STATE.CONVERT }));
        if (!text) {
            throw new Error('The MathML gives no AsciiMath: it holds nothing to show.');
        }
        return text;
    },
    tex2svg: async (req) => svgResult(mj.svg().tex.convert(rewriteDialect(String(req.latex || '')),
        { display: !!req.display, em: 16, ex: 8, containerWidth: 80 * 16 })),
    mml2svg: async (req) => svgResult(mj.svg().mml.convert(String(req.mathml || ''),
        { display: !!req.display, em: 16, ex: 8, containerWidth: 80 * 16 })),
    enrich: async (req) => {
        await setupEngine({ modality: 'speech', domain: 'mathspeak', locale: 'en', markup: 'none' });
        return String(sre.toEnriched(String(req.mathml || '')));
    },
    speech: async (req) => {
        const options = req.summary
            ? { modality: 'summary', locale: req.locale || 'en', markup: req.markup || 'none' }
            : {
                modality: 'speech', domain: req.domain || 'clearspeak', style: req.style || 'default',
                locale: req.locale || 'en', markup: req.markup || 'none',
            };
        if (req.rate) {
            options.rate = String(req.rate);
        }
        await setupEngine(options);
        const text = sre.toSpeech(String(req.mathml || ''));
        return options.markup === 'ssml' ? scalePauses(text, req.pause) : text;
    },
    braille: async (req) => {
        await setupEngine({ modality: 'braille', locale: 'nemeth', domain: 'default', markup: 'none' });
        return sre.toSpeech(String(req.mathml || ''));
    },
    hang: () => new Promise(() => {}),
};

function answer(object) {
    process.stdout.write(JSON.stringify(object) + '\n');
}

async function handle(line) {
    let req;
    try {
        req = JSON.parse(line);
    } catch (e) {
        answer({ id: null, error: 'The request is not JSON.' });
        return;
    }
    if (loadError) {
        answer({ id: req.id, error: loadError });
        return;
    }
    const handler = handlers[req.cmd];
    if (!handler) {
        answer({ id: req.id, error: 'Unknown command "' + req.cmd + '".' });
        return;
    }
    try {
        answer({ id: req.id, result: await handler(req) });
    } catch (e) {
        const reply = { id: req.id, error: String((e && e.message) || e) };
        if (e && e.id !== undefined && req.cmd === 'tex2mml') {
            reply.texId = e.id;
            reply.position = typeof e.texPosition === 'number' ? e.texPosition : 0;
        }
        answer(reply);
    }
}

let queue = Promise.resolve();
const input = readline.createInterface({ input: process.stdin, terminal: false });
input.on('line', (line) => {
    if (line.trim() === '') {
        return;
    }
    queue = queue.then(() => handle(line));
});
input.on('close', () => {
    queue.then(() => process.exit(0));
});
process.stdout.on('error', () => process.exit(0));
