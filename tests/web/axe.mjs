// axe-core, the accessibility checker, run in a page of the tests as it is now.
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';

const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const IMPACTS = ['minor', 'moderate', 'serious', 'critical'];

// The findings of axe-core of at least `least` impact, each with the elements it is about.
export async function axeViolations(session, least = 'minor') {
  await session.page.evaluate(AXE);
  const found = await session.page.evaluate(async () => {
    const {violations} = await window.axe.run(document, {resultTypes: ['violations']});
    return violations.map(({id, impact, nodes}) => ({
                            id,
                            impact,
                            targets: nodes.map((node) => node.target).join(', '),
                          }));
  });
  return found.filter(({impact}) => IMPACTS.indexOf(impact) >= IMPACTS.indexOf(least))
      .map(({id, impact, targets}) => `${impact} ${id}: ${targets}`);
}
