// The seventeen pioneers, in display order. Every fact here is widely documented (a year is given
// only where it is certain; a life span is left empty where it is not); summaries and ideas are
// our own words, never quotations. Links are encyclopedia searches for the name rather than
// guessed page addresses. No row carries a photograph: every portrait is the drawn monogram.
import type { Pioneer, PioneerLink } from './pioneer-types';

const ENCYCLOPEDIA_SEARCH = 'https://en.wikipedia.org/w/index.php?search=';

function encyclopedia(name: string): PioneerLink {
  return { label: 'Wikipedia', url: ENCYCLOPEDIA_SEARCH + encodeURIComponent(name) };
}

export const PIONEER_ROWS: readonly Pioneer[] = [
  {
    id: 'nearing',
    name: 'Helen & Scott Nearing',
    dates: '1904–1995 and 1883–1983',
    role: 'Homesteaders and writers in Vermont and Maine',
    themes: ['homestead', 'degrowth', 'build'],
    summary:
      'In the 1930s the Nearings left the city for a run-down farm in Vermont, and later moved to the coast of Maine. They grew most of their own food, built their houses of stone with their own hands and split each day between bread labour, civic work and leisure. Their account of it became a handbook for the back-to-the-land movement of the 1970s.',
    idea: 'A household can earn its living in half a day and keep the other half for thought and neighbourliness.',
    works: [
      { title: 'Living the Good Life', year: '1954' },
      { title: 'Continuing the Good Life', year: '1979' },
    ],
    links: [encyclopedia('Helen and Scott Nearing')],
    photo: null,
  },
  {
    id: 'thoreau',
    name: 'Henry David Thoreau',
    dates: '1817–1862',
    role: 'Writer who built a one-room cabin at Walden Pond',
    themes: ['tiny', 'build', 'nature'],
    summary:
      'Thoreau built a small cabin on land owned by Ralph Waldo Emerson beside Walden Pond, near Concord, Massachusetts, and lived there for two years and two months from 1845. He kept accounts of every expense, grew beans and wrote. Walden, the book that came of it, is still the best-known argument for living simply on purpose.',
    idea: 'Most of what people work for is not needed, and a life pared to essentials leaves time to live it.',
    works: [
      { title: 'Walden', year: '1854' },
      { title: 'A Week on the Concord and Merrimack Rivers', year: '1849' },
    ],
    links: [encyclopedia('Henry David Thoreau')],
    photo: null,
  },
  {
    id: 'berry',
    name: 'Wendell Berry',
    dates: 'b. 1934',
    role: 'Kentucky farmer, essayist, novelist and poet',
    themes: ['homestead', 'degrowth', 'nature'],
    summary:
      'Berry returned to his home county in Kentucky in the 1960s and has farmed a hillside there ever since, writing essays, novels and poems about farming, community and the land. His essays criticise industrial agriculture and the economy of endless growth, and defend small farms and local places.',
    idea: 'Good farming and good communities come from people who stay in one place and care for it.',
    works: [
      { title: 'The Unsettling of America', year: '1977' },
      { title: 'The Gift of Good Land', year: '1981' },
    ],
    links: [encyclopedia('Wendell Berry')],
    photo: null,
  },
  {
    id: 'mollison',
    name: 'Bill Mollison',
    dates: '1928–2016',
    role: 'Australian naturalist and co-originator of permaculture',
    themes: ['permaculture'],
    summary:
      'Mollison worked as a scientist and lecturer in Tasmania before he and David Holmgren set out permaculture in the 1970s: a way of designing farms and settlements on the patterns of natural ecosystems. He taught it worldwide and founded the Permaculture Institute. He received the Right Livelihood Award in 1981.',
    idea: 'Design a place so that each part does several jobs and the whole needs little outside input.',
    works: [
      { title: 'Permaculture One', year: '1978' },
      { title: "Permaculture: A Designers' Manual", year: '1988' },
    ],
    links: [encyclopedia('Bill Mollison')],
    photo: null,
  },
  {
    id: 'holmgren',
    name: 'David Holmgren',
    dates: 'b. 1955',
    role: 'Australian co-originator of permaculture',
    themes: ['permaculture', 'degrowth'],
    summary:
      'As a student in Tasmania Holmgren wrote, with Bill Mollison, the first book on permaculture. He has since developed its principles, lived them out on his own small property in Victoria, and written about how households and suburbs can adapt to a future of less energy.',
    idea: 'Households that produce more and consume less are the most practical answer to energy descent.',
    works: [
      { title: 'Permaculture One', year: '1978' },
      { title: 'Permaculture: Principles and Pathways Beyond Sustainability', year: '2002' },
      { title: 'RetroSuburbia', year: '2018' },
    ],
    links: [encyclopedia('David Holmgren')],
    photo: null,
  },
  {
    id: 'fukuoka',
    name: 'Masanobu Fukuoka',
    dates: '1913–2008',
    role: 'Japanese farmer and pioneer of natural farming',
    themes: ['permaculture', 'nature', 'homestead'],
    summary:
      'Trained as a plant scientist, Fukuoka went back to his family farm on the island of Shikoku and spent decades developing a way of growing rice, grain and citrus without ploughing, chemical fertiliser or weeding. His book on it was translated into many languages and influenced organic and permaculture growers around the world.',
    idea: 'Do less to the land and let nature do more of the work.',
    works: [
      { title: 'The One-Straw Revolution', year: '1975' },
      { title: 'The Natural Way of Farming', year: '1985' },
    ],
    links: [encyclopedia('Masanobu Fukuoka')],
    photo: null,
  },
  {
    id: 'stout',
    name: 'Ruth Stout',
    dates: '1884–1980',
    role: 'Gardener and writer of the no-work garden',
    themes: ['homestead', 'permaculture'],
    summary:
      'On her farm in Connecticut Stout gave up ploughing and kept her vegetable garden under a year-round mulch of hay, planting straight into it. She wrote books and magazine pieces about the method well into old age, and it became a mainstay of organic and no-dig gardening.',
    idea: 'A thick, permanent mulch can replace digging, weeding and most watering.',
    works: [
      { title: 'How to Have a Green Thumb Without an Aching Back', year: '1955' },
      { title: 'Gardening Without Work', year: '1961' },
    ],
    links: [encyclopedia('Ruth Stout')],
    photo: null,
  },
  {
    id: 'seymour',
    name: 'John Seymour',
    dates: '1914–2004',
    role: 'British writer and teacher of self-sufficiency',
    themes: ['homestead', 'degrowth'],
    summary:
      'Seymour and his family lived on small holdings in Suffolk and then in Wales, producing most of what they needed. His illustrated guide to self-sufficiency, covering everything from keeping a cow to brewing, sold widely and introduced many readers to the smallholding life.',
    idea: 'A family on a few acres can provide most of what it needs with skill and steady work.',
    works: [
      { title: 'The Fat of the Land', year: '1961' },
      { title: 'The Complete Book of Self-Sufficiency', year: '1976' },
    ],
    links: [encyclopedia('John Seymour (author)')],
    photo: null,
  },
  {
    id: 'coleman',
    name: 'Eliot Coleman',
    dates: 'b. 1938',
    role: 'Organic market grower in Maine',
    themes: ['homestead'],
    summary:
      'Coleman began farming in Maine on land bought from Helen and Scott Nearing. He became one of the best-known organic vegetable growers in the United States, and is known for growing through the northern winter in unheated and lightly heated greenhouses.',
    idea: 'A small, well-run plot can feed people through every season, even in a cold climate.',
    works: [
      { title: 'The New Organic Grower', year: '1989' },
      { title: 'Four-Season Harvest', year: '1992' },
      { title: 'The Winter Harvest Handbook', year: '2009' },
    ],
    links: [encyclopedia('Eliot Coleman')],
    photo: null,
  },
  {
    id: 'susanka',
    name: 'Sarah Susanka',
    dates: '',
    role: 'Architect of the smaller, better-made house',
    themes: ['tiny', 'build', 'degrowth'],
    summary:
      'Susanka is an American architect whose book on the "not so big" house argued that homes should be built for how people really live: smaller, with fewer rarely used rooms, and with the money saved spent on quality and detail. It started a series of books on the theme.',
    idea: 'A house sized to daily life, and built well, serves better than a bigger one.',
    works: [{ title: 'The Not So Big House', year: '1998' }],
    links: [encyclopedia('Sarah Susanka')],
    photo: null,
  },
  {
    id: 'robin',
    name: 'Vicki Robin',
    dates: '',
    role: 'Writer on money, enough and frugality',
    themes: ['degrowth'],
    summary:
      'With Joe Dominguez, Robin wrote a step-by-step programme for changing one’s relationship with money: counting what each purchase costs in hours of life, and working towards financial independence. The book became a bestseller and a founding text of the voluntary simplicity movement.',
    idea: 'Money is life energy traded for hours, so spend it only on what is worth those hours.',
    works: [{ title: 'Your Money or Your Life', year: '1992' }],
    links: [encyclopedia('Vicki Robin')],
    photo: null,
  },
  {
    id: 'shafer',
    name: 'Jay Shafer',
    dates: '',
    role: 'Designer and builder of tiny houses on wheels',
    themes: ['tiny', 'build'],
    summary:
      'Shafer built himself a tiny house on a trailer in Iowa at the end of the 1990s and lived in it, then founded companies that sold tiny-house plans and homes. His designs and book helped start the tiny-house movement in the United States.',
    idea: 'A house of a hundred-odd square feet can hold everything a person needs, and frees them from a mortgage.',
    works: [{ title: 'The Small House Book', year: '2009' }],
    links: [encyclopedia('Jay Shafer')],
    photo: null,
  },
  {
    id: 'williams',
    name: 'Dee Williams',
    dates: '',
    role: 'Tiny-house builder, writer and teacher',
    themes: ['tiny', 'build'],
    summary:
      'After learning she had a heart condition, Williams sold her larger house in Portland, Oregon, built a tiny house on a trailer herself and moved into it. She wrote a memoir of the change and teaches others to build their own.',
    idea: 'Owning less and living small can leave more room for people and for the place around you.',
    works: [{ title: 'The Big Tiny', year: '2014' }],
    links: [encyclopedia('Dee Williams')],
    photo: null,
  },
  {
    id: 'kahn',
    name: 'Lloyd Kahn',
    dates: 'b. 1935',
    role: 'Publisher and chronicler of owner-built homes',
    themes: ['build', 'tiny'],
    summary:
      'Kahn was the shelter editor of the Whole Earth Catalog and founded Shelter Publications in California. His large illustrated books collect hand-built houses, cabins and small homes from around the world, and have encouraged generations of owner-builders.',
    idea: 'People can house themselves, simply and beautifully, with their own hands.',
    works: [
      { title: 'Shelter', year: '1973' },
      { title: 'Home Work', year: '2004' },
      { title: 'Tiny Homes: Simple Shelter', year: '2012' },
    ],
    links: [encyclopedia('Lloyd Kahn')],
    photo: null,
  },
  {
    id: 'wells',
    name: 'Bob Wells',
    dates: '',
    role: 'Van dweller and teacher of life on the road',
    themes: ['nomad', 'tiny', 'degrowth'],
    summary:
      'Wells moved into a van in Alaska after a divorce left him unable to afford rent, and stayed on the road. He went on to share what he learned through a website and video channel, and started the Rubber Tramp Rendezvous, a winter gathering of nomads in the Arizona desert. He appears as himself in the film Nomadland.',
    idea: 'A van can be a home, and living in one can free a person from rent and debt.',
    works: [
      { title: 'How to Live in a Car, Van, or RV', year: '' },
      { title: 'Nomadland (film, as himself)', year: '2020' },
    ],
    links: [encyclopedia('Bob Wells (YouTuber)')],
    photo: null,
  },
  {
    id: 'reynolds',
    name: 'Michael Reynolds',
    dates: '',
    role: 'Architect of the Earthship',
    themes: ['build', 'degrowth'],
    summary:
      'Reynolds, an architect in Taos, New Mexico, developed the Earthship: a house built largely of tyres rammed with earth, bottles and cans, heated by the sun and its own mass, catching its own rain and treating its own waste. The documentary Garbage Warrior follows his work.',
    idea: 'A house can heat, water and power itself from its site, built from what others throw away.',
    works: [
      { title: 'Earthship, Volume I', year: '1990' },
      { title: 'Garbage Warrior (documentary)', year: '2007' },
    ],
    links: [encyclopedia('Michael Reynolds (architect)')],
    photo: null,
  },
  {
    id: 'leopold',
    name: 'Aldo Leopold',
    dates: '1887–1948',
    role: 'Forester, ecologist and writer on land ethics',
    themes: ['nature', 'homestead'],
    summary:
      'Leopold worked for the US Forest Service and became a professor of game management at the University of Wisconsin. In the 1930s his family bought a worn-out farm on the Wisconsin River and restored it, living at weekends in an old chicken coop they called the Shack. His essays from there set out a land ethic.',
    idea: 'People belong to a community of soil, water, plants and animals, and owe it care.',
    works: [
      { title: 'Game Management', year: '1933' },
      { title: 'A Sand County Almanac', year: '1949' },
    ],
    links: [encyclopedia('Aldo Leopold')],
    photo: null,
  },
];
