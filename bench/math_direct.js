'use strict';
// The engine calls the program's math reader makes for one equation during translation
// (enrichment, Nemeth Braille, ClearSpeak speech), made directly in Node over the equations
// of a file (one MathML per line). Prints the milliseconds the calls took, start-up excluded.
//   node math_direct.js <node_modules folder> <equations file>
const fs = require('fs');
const path = require('path');
const sre = require(path.join(process.argv[2], 'speech-rule-engine'));

(async () => {
    const equations = fs.readFileSync(process.argv[3], 'utf8').split('\n').filter((l) => l);
    const speech = { modality: 'speech', domain: 'clearspeak', style: 'default', locale: 'en',
        markup: 'none' };
    const braille = { modality: 'braille', locale: 'nemeth', domain: 'default', markup: 'none' };
    const enrich = { modality: 'speech', domain: 'mathspeak', locale: 'en', markup: 'none' };
    await sre.setupEngine(enrich);
    sre.toEnriched(equations[0]);
    const start = process.hrtime.bigint();
    for (const mathml of equations) {
        await sre.setupEngine(enrich);
        sre.toEnriched(mathml);
        await sre.setupEngine(braille);
        sre.toSpeech(mathml);
        await sre.setupEngine(speech);
        sre.toSpeech(mathml);
    }
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    process.stdout.write(ms.toFixed(3) + '\n');
    process.exit(0);
})();
