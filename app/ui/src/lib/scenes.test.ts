import { describe, expect, it } from 'vitest';
import {
  communityImageUrl,
  figureFiles,
  figureHtml,
  imageOrFigure,
  sceneArtHtml,
  sceneLabel,
} from './scenes';

const srcOf = (markup: string) => /src="([^"]*)"/.exec(markup)?.[1];
const altOf = (markup: string) => /alt="([^"]*)"/.exec(markup)?.[1];

describe('figures', () => {
  it.each([
    ['belltent', 'tent', 'a data name reads its alias'],
    ['walltent', 'tent', 'a second alias of one file'],
    ['tinyhouse', 'tiny_home', 'the old spelling'],
    ['wofati', 'hobbit', 'the earth-sheltered house'],
    ['bare', 'land', 'raw land'],
    ['standard', 'default', 'the standard preset shows the default picture'],
    ['castle', 'default', 'an unknown name falls back'],
    ['', 'default', 'an empty name falls back'],
    ['toString', 'default', 'an inherited property name is not an alias'],
  ])('%s shows fig/%s (%s)', (name, file) => {
    expect(srcOf(figureHtml(name))).toBe(`/img/scenes/fig/${file}.webp`);
  });

  it('is a decorative, lazily loaded image that cannot be dragged', () => {
    const markup = figureHtml('yurt');
    expect(markup).toMatch(/^<img class="figure figure-3d" /);
    expect(altOf(markup)).toBe('');
    expect(markup).toContain('draggable="false"');
    expect(markup).toContain('loading="lazy"');
  });

  it('names the fourteen files the build draws', () => {
    expect(figureFiles().sort()).toEqual(
      [
        'community',
        'cabin',
        'default',
        'garden',
        'hobbit',
        'land',
        'rv',
        'tent',
        'tiny_home',
        'tools',
        'treehouse',
        'van',
        'water',
        'yurt',
      ].sort(),
    );
  });
});

describe('imageOrFigure', () => {
  it.each([
    ['fig:wofati', '/img/scenes/fig/hobbit.webp'],
    ['fig:', '/img/scenes/fig/default.webp'],
    [undefined, '/img/scenes/fig/default.webp'],
    [null, '/img/scenes/fig/default.webp'],
    ['', '/img/scenes/fig/default.webp'],
  ])('%s shows %s', (source, src) => {
    const markup = imageOrFigure(source, 'ignored');
    expect(srcOf(markup)).toBe(src);
    expect(markup).toContain('class="figure figure-3d"');
  });

  it('keeps a double quote from ending the attributes of an outside image', () => {
    const markup = imageOrFigure('https://img.example/a"onerror="x.jpg', 'The "Ridge" farm <b>');
    expect(srcOf(markup)).toBe('https://img.example/a%22onerror=%22x.jpg');
    expect(altOf(markup)).toBe('The &quot;Ridge&quot; farm &lt;b&gt;');
    expect(markup).not.toContain('onerror="');
    expect(markup).toContain('loading="lazy"');
  });
});

describe('scenes and labels', () => {
  it('builds scene and community addresses', () => {
    expect(srcOf(sceneArtHtml('plan-hero'))).toBe('/img/scenes/plan-hero.webp');
    expect(sceneArtHtml('explore', 'A "wide" view')).toContain('alt="A &quot;wide&quot; view"');
    expect(communityImageUrl('a b')).toBe('/img/scenes/communities/a%20b.webp');
    expect(communityImageUrl('x/../y')).toBe('/img/scenes/communities/x%2F..%2Fy.webp');
  });

  it.each([
    ['tiny_home', 'Tiny home on wheels'],
    ['rv', 'Teardrop camper'],
    ['hobbit', 'Earth-sheltered house'],
    ['tools', 'Tool library'],
    ['treehouse', 'Dwelling'],
    ['belltent', 'Dwelling'],
    ['constructor', 'Dwelling'],
  ])('sceneLabel(%s) is %s', (key, label) => {
    expect(sceneLabel(key)).toBe(label);
  });
});
